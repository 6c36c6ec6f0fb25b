#include "win32/window_font.h"

#include "win32/wide_text.h"
#include "window/control_table.h"
#include "window/layout_scaling.h"
#include "window/window_facts.h"

#include <algorithm>

namespace zembra::win32 {

namespace {

// Narrow faces near the bitmap face's widths, tried in turn when the system substitutes a wider
// face for it: Windows' own (installed with Office), then the one most Linux systems under Wine
// have.
const wchar_t* const narrowFaces[] = {L"Arial Narrow", L"Liberation Sans Narrow"};

// What a push button's caption loses to its frame and margins, on either side.
const int buttonInset = 4;
// What a combo box's field loses besides the drop-down button: the box's edges, the field's
// padding and its margins, on both sides together.
const int comboFieldInset = 12;

// A screen device context with the font selected, for measuring.
class MeasuringContext {
public:
    explicit MeasuringContext(HFONT font)
        : context_(GetDC(nullptr)), previous_(SelectObject(context_, font)) {}
    ~MeasuringContext() {
        SelectObject(context_, previous_);
        ReleaseDC(nullptr, context_);
    }
    MeasuringContext(const MeasuringContext&) = delete;
    MeasuringContext& operator=(const MeasuringContext&) = delete;

    HDC get() const { return context_; }

    int width(const std::wstring& text) const {
        SIZE size{};
        GetTextExtentPoint32W(context_, text.c_str(), int(text.size()), &size);
        return size.cx;
    }

private:
    HDC context_;
    HGDIOBJ previous_;
};

HFONT createFont(int height, int averageWidth, const std::wstring& face) {
    return CreateFontW(height, averageWidth, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

std::wstring faceOf(HFONT font) {
    MeasuringContext context(font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(context.get(), LF_FACESIZE, face);
    return face;
}

bool sameFace(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE) ==
           CSTR_EQUAL;
}

int averageWidth(HFONT font) {
    MeasuringContext context(font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(context.get(), &metrics);
    return metrics.tmAveCharWidth;
}

// Whether every button's caption and every combo box's item fits its control, the controls
// placed for a "0" zero pixels high.
bool everyTextFits(HFONT font, int zero) {
    const window::WindowFacts& facts = window::mainWindow();
    const int dropDownButton = GetSystemMetrics(SM_CXVSCROLL);
    MeasuringContext context(font);
    for (const window::Control& control : window::controls()) {
        const int width = window::scaledPlace(control.place, zero, facts).width;
        if (control.kind == window::ControlKind::Button) {
            if (context.width(toWide(control.text)) > width - 2 * buttonInset)
                return false;
        } else if (control.kind == window::ControlKind::ComboBox) {
            const int room = width - dropDownButton - comboFieldInset;
            for (const std::string& item : control.items)
                if (context.width(toWide(item)) > room)
                    return false;
        }
    }
    return true;
}

// The font to use in place of a substitute that cuts some text off, at its cell height.
HFONT fittingFont(HFONT substitute, int zero) {
    for (const wchar_t* face : narrowFaces) {
        // Asked for by its cell height, a face may round it up by a pixel.
        for (int height = zero; height >= zero - 1; --height) {
            HFONT narrow = createFont(height, 0, face);
            if (sameFace(faceOf(narrow), face) && zeroHeight(narrow) == zero &&
                everyTextFits(narrow, zero))
                return narrow;
            DeleteObject(narrow);
        }
    }
    // The substitute condensed, a pixel of average width at a time, to half its width at most.
    const std::wstring face = faceOf(substitute);
    const int normalWidth = averageWidth(substitute);
    for (int width = normalWidth - 1; width >= std::max(1, normalWidth / 2); --width) {
        HFONT condensed = createFont(zero, width, face);
        if (zeroHeight(condensed) == zero && everyTextFits(condensed, zero))
            return condensed;
        DeleteObject(condensed);
    }
    return nullptr;
}

} // namespace

HFONT createWindowFont(int logicalDpi) {
    const window::WindowFacts& facts = window::mainWindow();
    const std::wstring family = toWide(facts.fontFamily);
    // A negative height asks for the character height, without the internal leading.
    HFONT font = createFont(-window::scaledFontPixels(facts, logicalDpi), 0, family);
    if (sameFace(faceOf(font), family))
        return font;
    const int zero = zeroHeight(font);
    if (everyTextFits(font, zero))
        return font;
    if (HFONT fitting = fittingFont(font, zero)) {
        DeleteObject(font);
        return fitting;
    }
    return font;
}

int displayLogicalDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

int zeroHeight(HFONT font) {
    MeasuringContext context(font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(context.get(), &metrics);
    return metrics.tmHeight;
}

int textWidth(HFONT font, const std::wstring& text) {
    return MeasuringContext(font).width(text);
}

} // namespace zembra::win32
