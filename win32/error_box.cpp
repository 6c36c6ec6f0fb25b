#include "win32/error_box.h"

#include "win32/wide_text.h"
#include "window/error_guard.h"
#include "window/program_title.h"

namespace zembra::win32 {

namespace {

// The program's title, as its error boxes show it: taken from the executable's file name.
const std::wstring& programTitle() {
    static const std::wstring title = [] {
        std::wstring path(MAX_PATH, L'\0');
        for (;;) {
            const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
            if (length < path.size()) {
                path.resize(length);
                break;
            }
            path.resize(path.size() * 2);
        }
        return toWide(window::programTitle(toUtf8(path)));
    }();
    return title;
}

} // namespace

void showStopBox(HWND owner, const std::string& text) {
    MessageBoxW(owner, toWide(text).c_str(), programTitle().c_str(), MB_ICONSTOP | MB_OK);
}

void runGuarded(HWND window, const std::function<void()>& handler) {
    // The top-level window is looked up only when there is a box to show.
    window::runGuarded(handler, [window](const std::string& text) {
        showStopBox(GetAncestor(window, GA_ROOT), text);
    });
}

} // namespace zembra::win32
