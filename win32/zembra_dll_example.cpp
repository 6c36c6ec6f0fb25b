// The tool's start-up on Windows: bind the programmer library before any window exists, then
// create the window and run the message loop until it is closed.

#include "win32/error_box.h"
#include "win32/maintest.h"
#include "window/start_up.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <exception>
#include <string>

namespace zembra::win32 {

namespace {

// The program has no console: the reason is shown in a stop box, and also written to standard
// error for whoever started it with that redirected.
int refuseToStart(const std::string& failureLine) {
    std::fputs(failureLine.c_str(), stderr);
    std::fflush(stderr);
    std::string text = failureLine;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    showStopBox(nullptr, text);
    return window::startUpFailureStatus;
}

int runWindow(HINSTANCE instance, device::Programmer& programmer, int showCommand) {
    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = sizeof(classes);
    classes.dwICC = ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS;
    InitCommonControlsEx(&classes);

    TForm1 Form1(instance, programmer);
    Form1.show(showCommand);

    MSG message;
    while (Form1.isOpen()) {
        if (GetMessageW(&message, nullptr, 0, 0) <= 0)
            return int(message.wParam);
        if (Form1.preTranslate(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

int runProgram(HINSTANCE instance, int showCommand) {
    window::StartUp started = window::startUp();
    if (!started.binding)
        return refuseToStart(started.failureLine);
    try {
        return runWindow(instance, *started.binding, showCommand);
    } catch (const std::exception& error) {
        // Only the window's own making can fail here; every handler is guarded.
        showStopBox(nullptr, error.what());
        return 1;
    }
}

} // namespace

} // namespace zembra::win32

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    return zembra::win32::runProgram(instance, showCommand);
}
