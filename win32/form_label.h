#pragma once

#include <windows.h>

#include <string>

namespace zembra::win32 {

// Labels are plain statics on one line that size themselves to their text in the window's font,
// keeping their left edge and height; an empty label keeps the width of one blank.
HWND createLabel(HWND parent, int id, const RECT& place, const std::string& text, HFONT font);
void setLabelText(HWND label, const std::string& text, HFONT font);

} // namespace zembra::win32
