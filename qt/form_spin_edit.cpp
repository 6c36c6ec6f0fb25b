#include "qt/form_spin_edit.h"

#include "window/spin_edit_rules.h"
#include "window/spin_value.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QProxyStyle>

#include <string>

namespace zembra::qt {

namespace {

// Holding an arrow steps at the rules' repeat timings; a step is always one, with Ctrl held as
// well.
class SpinRepeatStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_SpinBox_ClickAutoRepeatThreshold)
            return window::spinRepeatDelayMs;
        if (hint == SH_SpinBox_ClickAutoRepeatRate)
            return window::spinRepeatIntervalMs;
        if (hint == SH_SpinBox_StepModifier)
            return Qt::NoModifier;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Works in whole code points, so a character that takes two UTF-16 units counts as one; empty text
// gives U+0000.
char32_t firstCharacter(const QString& text) {
    const QVector<uint> characters = text.toUcs4();
    return characters.isEmpty() ? U'\0' : char32_t(characters.front());
}

bool isAcceptedCharacter(const QString& typed) {
    // QLocale's decimal point is a QChar in Qt 5 and a QString in Qt 6.
    return window::spinAcceptsTyped(firstCharacter(typed),
                                    firstCharacter(QString(QLocale().decimalPoint())));
}

} // namespace

FormSpinEdit::FormSpinEdit(const window::Control& entry, QWidget* parent)
    : QAbstractSpinBox(parent), range_(entry.range.value()) {
    auto* style = new SpinRepeatStyle;
    // setStyle doesn't take ownership, so the field is made the style's parent and frees it.
    style->setParent(this);
    setStyle(style);
    setFocusPolicy(Qt::StrongFocus);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setKeyboardTracking(false);
    // Comes before the connection below, so the starting text announces no value change.
    showText(entry.text);
    // Whatever changes the text changes the value a screen reader announces.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        QAccessibleValueChangeEvent changed(this, value());
        QAccessible::updateAccessibility(&changed);
    });
}

int FormSpinEdit::value() const {
    return window::spinValue(text().toStdString(), range_);
}

void FormSpinEdit::setValueFrom(double number) {
    if (const std::optional<std::string> text = window::spinTextSetTo(number, range_))
        showText(*text);
}

void FormSpinEdit::stepBy(int steps) {
    showText(window::spinStepped(text().toStdString(), steps, range_));
}

QAbstractSpinBox::StepEnabled FormSpinEdit::stepEnabled() const {
    // Both arrows stay live at the ends of the range; spinStepped decides what a step there shows.
    return StepUpEnabled | StepDownEnabled;
}

void FormSpinEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // The base class would step by ten on these keys.
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown)
        return;
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter is tested by itself because its text is a control character, not printable, and would
    // otherwise pass. Ctrl combinations go through, so copy and paste still work.
    if (enter ||
        (printable && !(event->modifiers() & Qt::ControlModifier) && !isAcceptedCharacter(typed))) {
        QApplication::beep();
        emit keyRefused();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void FormSpinEdit::focusOutEvent(QFocusEvent* event) {
    // No result means the text stays as it is. This runs before the base class, which emits
    // editingFinished, so listeners find the corrected text.
    if (const std::optional<std::string> kept =
            window::spinTextOnLeaving(text().toStdString(), range_))
        showText(*kept);
    QAbstractSpinBox::focusOutEvent(event);
}

void FormSpinEdit::wheelEvent(QWheelEvent* event) {
    // An ignored wheel event goes on to the parent, so scrolling over the field leaves its number
    // alone.
    event->ignore();
}

void FormSpinEdit::showText(const std::string& text) {
    lineEdit()->setText(QString::fromStdString(text));
}

} // namespace zembra::qt
