#include "form_combo_box.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

FormComboBox::FormComboBox(QWidget* parent) : QComboBox(parent) {
    // An editable field without setEditable(), which under some styles builds the drop-down
    // list at once; it is built when first opened instead.
    auto* field = new QLineEdit(this);
    field->setPalette(palette());
    setLineEdit(field);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // completion is ours: it selects the item at once, not on Enter
    setFocusPolicy(Qt::StrongFocus);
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
    int match = -1;
    if (typing_ && !text.isEmpty()) {
        for (int i = 0; i < count() && match < 0; ++i)
            if (itemText(i).startsWith(text, Qt::CaseInsensitive))
                match = i;
    }

    QLineEdit* edit = lineEdit();
    const int cursor = edit->cursorPosition();
    // Changing the index rewrites the field, so the text is put back afterwards.
    setCurrentIndex(match);
    if (match < 0) {
        edit->setText(text);
        edit->setCursorPosition(cursor);
        return;
    }
    const QString remainder = itemText(match).mid(text.size());
    edit->setText(text + remainder);
    edit->setSelection(text.size() + remainder.size(), -remainder.size());
}
