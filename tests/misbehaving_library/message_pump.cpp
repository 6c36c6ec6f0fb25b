#include "tests/misbehaving_library/message_pump.h"

#include <chrono>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace misbehaving {

namespace {

using Clock = std::chrono::steady_clock;

#ifdef _WIN32

// Dispatches what is queued; whether a WM_QUIT was among it and put back.
bool dispatchQueued(bool eatQuit) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            if (eatQuit)
                continue;
            PostQuitMessage(int(message.wParam));
            return true;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return false;
}

#else

// One pass of the process's GLib main context, if the process has GLib.
bool iterateMainContext() {
    using Default = void* (*)();
    using Iteration = int (*)(void* context, int mayBlock);
    static const auto defaultContext =
        reinterpret_cast<Default>(dlsym(RTLD_DEFAULT, "g_main_context_default"));
    static const auto iteration =
        reinterpret_cast<Iteration>(dlsym(RTLD_DEFAULT, "g_main_context_iteration"));
    if (!defaultContext || !iteration)
        return false;
    return iteration(defaultContext(), 0) != 0;
}

#endif

} // namespace

void showOwnMessageBox() {
#ifdef _WIN32
    MessageBoxW(nullptr, L"No programmer answered.", L"Misbehaving library",
                MB_OK | MB_ICONWARNING);
#else
    pumpMessages(300, false);
#endif
}

void pumpMessages(int milliseconds, bool eatQuit) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < end) {
#ifdef _WIN32
        if (dispatchQueued(eatQuit))
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
#else
        static_cast<void>(eatQuit);
        if (!iterateMainContext())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
#endif
    }
}

} // namespace misbehaving
