/*
 * A number field whose text is the only place its number is kept: value() parses it on demand,
 * while stepping and losing the focus write a clamped number back. Typed keys pass a filter before
 * the base class sees them, but pasted text does not, so value() can be out of range while the
 * field has the focus. A style of its own sets how fast a held arrow repeats.
 */
#include "form_spin_edit.h"

#include "spin_value.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QProxyStyle>

namespace {

// Holding an arrow steps first after 400 ms, then every 100 ms; a step is always one, with Ctrl
// held as well.
class SpinRepeatStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_SpinBox_ClickAutoRepeatThreshold)
            return 400;
        if (hint == SH_SpinBox_ClickAutoRepeatRate)
            return 100;
        if (hint == SH_SpinBox_StepModifier)
            return Qt::NoModifier;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

bool isAcceptedCharacter(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
           c == QLatin1Char('-') ||
           c == QString(QLocale().decimalPoint()).at(0); // a QChar in Qt 5, a QString in Qt 6
}

} // namespace

FormSpinEdit::FormSpinEdit(int minimum, int maximum, QWidget* parent)
    : QAbstractSpinBox(parent), minimum_(minimum), maximum_(maximum) {
    // setStyle() does not take ownership, so the field becomes the style's parent and deletes it.
    auto* style = new SpinRepeatStyle;
    style->setParent(this);
    setStyle(style);
    setFocusPolicy(Qt::StrongFocus);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setKeyboardTracking(false);
    showNumber(minimum_);
}

// Not clamped: with a range of 0 to 255, the text "300" reads as 300 until the focus leaves.
int FormSpinEdit::value() const {
    return zembra::spinNumber(text().toStdString()).value_or(minimum_);
}

// The sum is formed in 64 bits so that it cannot overflow before it is clamped. With a maximum of
// 255, one step down from "300" gives 299 and so shows 255.
void FormSpinEdit::stepBy(int steps) {
    showNumber(clamped((long long)value() + steps));
}

// Both arrows stay enabled at the limits; a step up from the maximum is clamped back to it.
QAbstractSpinBox::StepEnabled FormSpinEdit::stepEnabled() const {
    return StepUpEnabled | StepDownEnabled;
}

void FormSpinEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Swallowed here, as the base class would step by ten.
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown)
        return;
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter is refused with or without modifiers. Ctrl combinations pass, so that copy and paste
    // still reach the base class.
    if (enter || (printable && !(event->modifiers() & Qt::ControlModifier) &&
                  !isAcceptedCharacter(typed.at(0)))) {
        QApplication::beep();
        emit keyRefused();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void FormSpinEdit::focusOutEvent(QFocusEvent* event) {
    // The text is rewritten only when its number is out of range. Text that is no number reads as
    // the minimum, which is in range, and so stays.
    const int number = value();
    if (clamped(number) != number)
        showNumber(clamped(number));
    QAbstractSpinBox::focusOutEvent(event);
}

void FormSpinEdit::wheelEvent(QWheelEvent* event) {
    // An ignored wheel event goes on to the parent, which can scroll, and the number does not
    // change.
    event->ignore();
}

int FormSpinEdit::clamped(long long number) const {
    return int(number < minimum_ ? minimum_ : number > maximum_ ? maximum_ : number);
}

void FormSpinEdit::showNumber(int number) {
    lineEdit()->setText(QString::number(number));
}
