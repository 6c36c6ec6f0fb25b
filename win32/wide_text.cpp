/*
 * Converts between UTF-8 and UTF-16 with the system's functions, and reads and writes window texts
 * through those conversions.
 */
#include "win32/wide_text.h"

namespace zembra::win32 {

std::wstring toWide(const std::string& utf8) {
    if (utf8.empty())
        return std::wstring();
    const int size = int(utf8.size());
    // The first call only counts the UTF-16 units, the second fills them in. An explicit size
    // means no terminator is counted.
    std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), int(wide.size()));
    return wide;
}

std::string toUtf8(const std::wstring& wide) {
    if (wide.empty())
        return std::string();
    const int size = int(wide.size());
    std::string utf8(
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), int(utf8.size()), nullptr,
                        nullptr);
    return utf8;
}

std::string windowText(HWND window) {
    // One more for the terminator; the length may be an overestimate, so the text is cut to what
    // was really copied.
    std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return toUtf8(text);
}

void setWindowText(HWND window, const std::string& utf8) {
    SetWindowTextW(window, toWide(utf8).c_str());
}

} // namespace zembra::win32
