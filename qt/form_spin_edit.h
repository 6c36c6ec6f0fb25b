#pragma once

#include "window/control_table.h"
#include "window/spin_range.h"

#include <QAbstractSpinBox>

namespace zembra::qt {

// A number field with up and down arrows, made from its control table entry: its range and its
// starting text.
//
// Unlike QSpinBox it keeps whatever text is pasted or typed until it loses focus: the spin edit
// rules decide which typed characters it takes, what stepping shows and what leaving the field
// brings into range; text that is no number stays as it is and reads as the minimum.
//
// Assistive technology reads and sets it through its value, minimum, maximum and step size, as
// Qt's accessibility does for every spin box; its increase and decrease step by that size.
class FormSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    // A floating-point number, as assistive technology sets it, so that one beyond the range of
    // int reaches setValueFrom as it is.
    Q_PROPERTY(double value READ value WRITE setValueFrom)
    Q_PROPERTY(int minimum READ minimum CONSTANT)
    Q_PROPERTY(int maximum READ maximum CONSTANT)
    Q_PROPERTY(int stepSize READ stepSize CONSTANT)
public:
    FormSpinEdit(const window::Control& entry, QWidget* parent);

    // The text's value as the commands read it (see spinValue).
    int value() const;
    // Shows a number set from outside brought into range, in decimal, as stepping shows its
    // result (see spinTextSetTo); NaN changes nothing.
    void setValueFrom(double number);
    int minimum() const { return range_.minimum; }
    int maximum() const { return range_.maximum; }
    int stepSize() const { return 1; }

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

    window::SpinRange range_;
};

} // namespace zembra::qt
