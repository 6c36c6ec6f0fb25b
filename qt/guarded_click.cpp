/*
 * Connects a button's click to a handler run under runGuarded, which reports through the error
 * box.
 */
#include "qt/guarded_click.h"

#include "qt/error_box.h"
#include "window/error_guard.h"

#include <QAbstractButton>

#include <utility>

namespace zembra::qt {

void onGuardedClick(QAbstractButton& button, QWidget& window, std::function<void()> handler) {
    // With the window as context, the connection ends when the window is destroyed, before its
    // captured reference could dangle.
    QObject::connect(&button, &QAbstractButton::clicked, &window,
                     [&window, handler = std::move(handler)] {
                         window::runGuarded(handler, [&window](const std::string& text) {
                             showErrorBox(&window, QString::fromStdString(text));
                         });
                     });
}

} // namespace zembra::qt
