#include "win32/form_label.h"

#include "win32/wide_text.h"
#include "win32/window_font.h"

namespace zembra::win32 {

namespace {

// The width of a label showing the text: that of one blank when it is empty.
int fittedWidth(const std::wstring& text, HFONT font) {
    return textWidth(font, text.empty() ? std::wstring(L" ") : text);
}

void fitToText(HWND label, const std::wstring& text, HFONT font) {
    RECT bounds;
    GetWindowRect(label, &bounds);
    SetWindowPos(label, nullptr, 0, 0, fittedWidth(text, font), bounds.bottom - bounds.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

HWND createLabel(HWND parent, int id, const RECT& place, const std::string& text, HFONT font) {
    const std::wstring wide = toWide(text);
    // Made at the width of its text, rather than resized to it afterwards.
    HWND label = CreateWindowExW(
        0, L"STATIC", wide.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX,
        place.left, place.top, fittedWidth(wide, font), place.bottom - place.top, parent,
        HMENU(INT_PTR(id)), nullptr, nullptr);
    SendMessageW(label, WM_SETFONT, WPARAM(font), FALSE);
    return label;
}

void setLabelText(HWND label, const std::string& text, HFONT font) {
    const std::wstring wide = toWide(text);
    SetWindowTextW(label, wide.c_str());
    fitToText(label, wide, font);
}

} // namespace zembra::win32
