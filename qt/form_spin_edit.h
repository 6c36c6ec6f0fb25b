#pragma once

#include "control_table.h"
#include "spin_range.h"

#include <QAbstractSpinBox>

// A number field with up and down arrows, made from its control table entry: its range and its
// starting text.
//
// Unlike QSpinBox it keeps whatever text is pasted or typed until it loses focus: the spin edit
// rules decide which typed characters it takes, what stepping shows and what leaving the field
// brings into range; text that is no number stays as it is and reads as the minimum.
class FormSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    FormSpinEdit(const zembra::window::Control& entry, QWidget* parent);

    // The text's value as the commands read it (see spinValue).
    int value() const;

    void stepBy(int steps) override;

signals:
    // A typed key was refused (the beep is not observable everywhere).
    void keyRefused();

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void showText(const std::string& text);

    zembra::window::SpinRange range_;
};
