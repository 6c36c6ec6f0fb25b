#pragma once

#include <functional>

namespace zembra::window {

// Keeps the programmer library from being entered again while one of its calls is in progress.
// A library may show a message box of its own inside a call, or run a message loop of its own
// for a while; the window's input is then dispatched from inside the call, where a click, a key
// on a button or a close request would make a second call, or take the window away under the
// first. Every click and every close request of the main window passes through here, so such
// input is dropped, as a window that does not respond would drop it, and a close request is
// held until the call returns.
class CallGate {
public:
    // What became of a click.
    enum class Click {
        ran,          // the handler ran
        dropped,      // a call was in progress: the handler did not run
        ranThenClose, // the handler ran, and the window was asked to close meanwhile
    };

    // Runs the click's handler unless a call is in progress. On ranThenClose the caller closes
    // the window now; the close request it then makes again is let through.
    Click click(const std::function<void()>& handler);

    // A request to close the window: whether it may be acted on now. During a call it is held
    // instead, and the click in progress ends with ranThenClose.
    bool mayClose();

    bool callInProgress() const { return inCall_; }

private:
    bool inCall_ = false;
    bool closeHeld_ = false;
};

} // namespace zembra::window
