#pragma once

#include <windows.h>

#include <vector>

namespace zembra::win32 {

// The window's keyboard use, seen before the message loop translates a key: Tab and Shift+Tab
// move along the focus chain and wrap around; Enter clicks the focused button, reaches the spin
// edit (which refuses it) and an open drop-down list (which takes its item), and does nothing
// anywhere else. Space on a button is the button's own.
class KeyboardNavigation {
public:
    // The window and its controls that take the focus, in the order Tab visits them.
    KeyboardNavigation(HWND window, std::vector<HWND> focusChain);

    // Whether the key message was used up here.
    bool handle(const MSG& message) const;

private:
    // The place in the chain of the control that holds the focus (or whose part does), -1 when
    // none does.
    int position(HWND focus) const;
    void moveFocus(int steps) const;
    bool handleEnter() const;

    HWND window_;
    std::vector<HWND> chain_;
};

} // namespace zembra::win32
