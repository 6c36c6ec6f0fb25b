#pragma once

#include <windows.h>

#include <string>

namespace zembra::win32 {

// The behaviour library speaks UTF-8; the window speaks UTF-16.

std::wstring toWide(const std::string& utf8);
std::string toUtf8(const std::wstring& wide);

// A window's text, as UTF-8.
std::string windowText(HWND window);
void setWindowText(HWND window, const std::string& utf8);

} // namespace zembra::win32
