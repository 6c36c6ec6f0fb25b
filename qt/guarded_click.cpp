#include "qt/guarded_click.h"

#include "qt/error_box.h"
#include "window/error_guard.h"

#include <QAbstractButton>

#include <utility>

namespace zembra::qt {

void onGuardedClick(QAbstractButton& button, QWidget& window, window::CallGate& gate,
                    std::function<void()> handler) {
    QObject::connect(&button, &QAbstractButton::clicked, &window,
                     [&window, &gate, handler = std::move(handler)] {
                         const window::CallGate::Click click = gate.click([&window, &handler] {
                             window::runGuarded(handler, [&window](const std::string& text) {
                                 showErrorBox(&window, QString::fromStdString(text));
                             });
                         });
                         if (click == window::CallGate::Click::ranThenClose)
                             window.close();
                     });
}

} // namespace zembra::qt
