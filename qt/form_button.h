#pragma once

#include <QPushButton>

namespace zembra::qt {

// A push button that Enter, of the main keys or the keypad, also clicks while it has the focus,
// as Space does.
class FormButton : public QPushButton {
    Q_OBJECT
public:
    explicit FormButton(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace zembra::qt
