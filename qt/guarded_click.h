#pragma once

#include <functional>

class QAbstractButton;
class QWidget;

namespace zembra::qt {

// Runs the handler on each click of the button so that an error inside it is shown in the error
// box over the window, which stays as it was and goes on. Nothing escapes into Qt's event loop.
void onGuardedClick(QAbstractButton& button, QWidget& window, std::function<void()> handler);

} // namespace zembra::qt
