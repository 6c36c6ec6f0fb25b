#include "win32/keyboard_navigation.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace zembra::win32 {

namespace {

bool hasClass(HWND control, const wchar_t* name) {
    wchar_t className[32] = {};
    GetClassNameW(control, className, 32);
    return _wcsicmp(className, name) == 0;
}

} // namespace

KeyboardNavigation::KeyboardNavigation(HWND window, std::vector<HWND> focusChain)
    : window_(window), chain_(std::move(focusChain)) {}

bool KeyboardNavigation::handle(const MSG& message) const {
    if (message.message != WM_KEYDOWN || chain_.empty())
        return false;
    if (message.hwnd != window_ && !IsChild(window_, message.hwnd))
        return false;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    if (control || alt)
        return false;
    switch (message.wParam) {
    case VK_TAB:
        moveFocus(GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
        return true;
    case VK_RETURN:
        return handleEnter();
    default:
        return false;
    }
}

int KeyboardNavigation::position(HWND focus) const {
    for (HWND part = focus; part && part != window_; part = GetParent(part)) {
        const auto found = std::find(chain_.begin(), chain_.end(), part);
        if (found != chain_.end())
            return int(found - chain_.begin());
    }
    return -1;
}

void KeyboardNavigation::moveFocus(int steps) const {
    const int count = int(chain_.size());
    const int from = position(GetFocus());
    const int to = from < 0 ? (steps > 0 ? 0 : count - 1) : (from + steps + count) % count;
    HWND target = chain_[std::size_t(to)];
    SetFocus(target);
    // An edit field is entered with its whole text selected, as a combo box does by itself.
    if (hasClass(target, L"Edit"))
        SendMessageW(target, EM_SETSEL, 0, -1);
}

bool KeyboardNavigation::handleEnter() const {
    const int at = position(GetFocus());
    if (at < 0)
        return true;
    HWND control = chain_[std::size_t(at)];
    if (hasClass(control, L"Button")) {
        SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED),
                     LPARAM(control));
        return true;
    }
    if (hasClass(control, L"Edit"))
        return false;
    if (hasClass(control, L"ComboBox"))
        return SendMessageW(control, CB_GETDROPPEDSTATE, 0, 0) == 0;
    return true;
}

} // namespace zembra::win32
