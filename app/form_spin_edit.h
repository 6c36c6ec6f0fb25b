#pragma once

#include <QAbstractSpinBox>

// A number field with up and down arrows holding a whole number from minimum to maximum.
//
// Unlike QSpinBox it keeps whatever text is pasted or typed until it loses focus: typing accepts
// only digits, signs, the decimal separator and control keys; stepping and leaving the field bring
// a number into range; text that is no number stays as it is and reads as the minimum.
class FormSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    FormSpinEdit(int minimum, int maximum, QWidget* parent);

    // The text read as a whole number (see spinNumber), the minimum when it is no number.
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
    int clamped(long long number) const;
    void showNumber(int number);

    int minimum_;
    int maximum_;
};
