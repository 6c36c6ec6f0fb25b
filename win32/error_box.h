#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace zembra::win32 {

// The stop box: the text with a stop icon and an OK button, titled with the program's title.
void showStopBox(HWND owner, const std::string& text);

// Runs a message handler of a window so that nothing it throws reaches the system, which would
// end the program: an error is shown in the stop box, over the window's top-level window, and the
// window goes on.
void runGuarded(HWND window, const std::function<void()>& handler);

} // namespace zembra::win32
