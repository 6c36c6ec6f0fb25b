#include "form_combo_box.h"

#include "combo_completion.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

FormComboBox::FormComboBox(const std::vector<std::string>& items, QWidget* parent)
    : QComboBox(parent), items_(items) {
    // An editable field without setEditable(), which under some styles builds the drop-down
    // list at once; it is built when first opened instead.
    auto* field = new QLineEdit(this);
    field->setPalette(palette());
    setLineEdit(field);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // completion is ours: it selects the item at once, not on Enter
    setFocusPolicy(Qt::StrongFocus);
    QStringList texts;
    for (const std::string& item : items_)
        texts << QString::fromStdString(item);
    addItems(texts);
    setCurrentIndex(0);
    connect(lineEdit(), &QLineEdit::textEdited, this, &FormComboBox::complete);
}

void FormComboBox::keyPressEvent(QKeyEvent* event) {
    // Enter does nothing here; it must not commit the text or reach the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    const QString text = event->text();
    typing_ =
        !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier);
    QComboBox::keyPressEvent(event);
    typing_ = false;
}

void FormComboBox::inputMethodEvent(QInputMethodEvent* event) {
    typing_ = !event->commitString().isEmpty();
    QComboBox::inputMethodEvent(event);
    typing_ = false;
}

void FormComboBox::complete(const QString& text) {
    const std::string typed = text.toStdString();
    const zembra::window::ComboField field = typing_ ? zembra::window::afterTyping(items_, typed)
                                                     : zembra::window::afterOtherEdit(typed);
    QLineEdit* edit = lineEdit();
    const int cursor = edit->cursorPosition();
    // Changing the index rewrites the field, so the text is put back afterwards.
    setCurrentIndex(field.selectedIndex);
    edit->setText(QString::fromStdString(field.text));
    if (field.highlightLength == 0) {
        edit->setCursorPosition(cursor);
        return;
    }
    // A highlighted part follows an item's ASCII beginning, so its byte positions are also
    // positions in the field. The caret stays at the start of the highlight, as typed.
    const int start = int(field.highlightStart);
    const int length = int(field.highlightLength);
    edit->setSelection(start + length, -length);
}
