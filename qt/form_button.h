#pragma once

#include <QPushButton>

// A push button that Enter, of the main keys or the keypad, also clicks while it has the focus,
// as Space does.
class FormButton : public QPushButton {
    Q_OBJECT
public:
    explicit FormButton(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
