#pragma once

#include "window/call_gate.h"

#include <functional>

class QAbstractButton;
class QWidget;

namespace zembra::qt {

// Runs the handler on each click of the button, through the window's call gate: a click while
// a call is in progress (the library running the event loop inside it) is dropped, and a close
// request held meanwhile closes the window once the handler returns. An error inside the handler
// is shown in the error box over the window, which stays as it was and goes on. Nothing escapes
// into Qt's event loop.
void onGuardedClick(QAbstractButton& button, QWidget& window, window::CallGate& gate,
                    std::function<void()> handler);

} // namespace zembra::qt
