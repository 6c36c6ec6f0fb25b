/*
 * A push button that an unmodified Return key clicks while it has the focus; other keys take the
 * base class's path.
 */
#include "form_button.h"

#include <QKeyEvent>

FormButton::FormButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void FormButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
