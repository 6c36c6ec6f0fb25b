#include "window_font.h"

#include "layout_scaling.h"
#include "wide_text.h"
#include "window_facts.h"

namespace window = zembra::window;

namespace {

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

private:
    HDC context_;
    HGDIOBJ previous_;
};

} // namespace

HFONT createWindowFont(int logicalDpi) {
    const window::WindowFacts& facts = window::mainWindow();
    // A negative height asks for the character height, without the internal leading.
    const int height = -window::scaledFontPixels(facts, logicalDpi);
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, toWide(facts.fontFamily).c_str());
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
    MeasuringContext context(font);
    SIZE size{};
    GetTextExtentPoint32W(context.get(), text.c_str(), int(text.size()), &size);
    return size.cx;
}
