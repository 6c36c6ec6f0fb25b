#include "qt/form_button.h"

#include <QKeyEvent>

namespace zembra::qt {

FormButton::FormButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void FormButton::keyPressEvent(QKeyEvent* event) {
    // The keypad's Enter comes with the keypad modifier; it clicks as the main Enter does.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        modifiers == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace zembra::qt
