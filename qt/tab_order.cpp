/*
 * Links each control of the focus chain to the one before it, so the Tab order follows the
 * window's control table.
 */
#include "qt/tab_order.h"

#include "window/control_table.h"
#include "window/focus_chain.h"

namespace zembra::qt {

QWidget* chainTabOrder(const ControlsByName& controls) {
    QWidget* previous = nullptr;
    for (const std::string& name : window::focusChain(window::controls())) {
        // A chain name without a control makes at() throw std::out_of_range.
        QWidget* control = controls.at(name);
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
    return controls.at(window::firstFocus(window::controls()));
}

} // namespace zembra::qt
