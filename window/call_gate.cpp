#include "window/call_gate.h"

namespace zembra::window {

CallGate::Click CallGate::click(const std::function<void()>& handler) {
    if (inCall_)
        return Click::dropped;
    // Open again however the handler ends, an error passing through included.
    struct InCall {
        CallGate& gate;
        explicit InCall(CallGate& g) : gate(g) { gate.inCall_ = true; }
        ~InCall() { gate.inCall_ = false; }
    } inCall(*this);
    closeHeld_ = false;
    handler();
    const bool close = closeHeld_;
    closeHeld_ = false;
    return close ? Click::ranThenClose : Click::ran;
}

bool CallGate::mayClose() {
    if (!inCall_)
        return true;
    closeHeld_ = true;
    return false;
}

} // namespace zembra::window
