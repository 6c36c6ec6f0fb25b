#include "form_label.h"

#include "wide_text.h"
#include "window_font.h"

namespace {

void fitToText(HWND label, const std::wstring& text, HFONT font) {
    RECT bounds;
    GetWindowRect(label, &bounds);
    const int width = textWidth(font, text.empty() ? std::wstring(L" ") : text);
    SetWindowPos(label, nullptr, 0, 0, width, bounds.bottom - bounds.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

HWND createLabel(HWND parent, int id, const RECT& place, const std::string& text, HFONT font) {
    const std::wstring wide = toWide(text);
    HWND label = CreateWindowExW(
        0, L"STATIC", wide.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX,
        place.left, place.top, place.right - place.left, place.bottom - place.top, parent,
        HMENU(INT_PTR(id)), nullptr, nullptr);
    SendMessageW(label, WM_SETFONT, WPARAM(font), FALSE);
    fitToText(label, wide, font);
    return label;
}

void setLabelText(HWND label, const std::string& text, HFONT font) {
    const std::wstring wide = toWide(text);
    SetWindowTextW(label, wide.c_str());
    fitToText(label, wide, font);
}
