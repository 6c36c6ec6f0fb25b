/*
 * Draws the panel's double bevel in its palette's colours and keeps the panel from taking focus.
 */
#include "qt/form_panel.h"

#include <QPainter>
#include <qdrawutil.h>

namespace zembra::qt {

FormPanel::FormPanel(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void FormPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect outer = rect();
    qDrawShadePanel(&painter, outer, palette(), true, 1);                         // lowered
    // A 100 by 50 panel gets this bevel at 98 by 48.
    qDrawShadePanel(&painter, outer.adjusted(1, 1, -1, -1), palette(), false, 1); // raised
}

} // namespace zembra::qt
