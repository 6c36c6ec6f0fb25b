#include "form_combo_box.h"

#include <QKeyEvent>
#include <QLineEdit>

FormComboBox::FormComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // completion is ours: it selects the item at once, not on Enter
    setFocusPolicy(Qt::StrongFocus);
    connect(lineEdit(), &QLineEdit::textEdited, this, &FormComboBox::complete);
}

void FormComboBox::keyPressEvent(QKeyEvent* event) {
    // Enter does nothing here; it must not commit the text or reach the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    deleting_ = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    QComboBox::keyPressEvent(event);
    deleting_ = false;
}

void FormComboBox::complete(const QString& typed) {
    int match = -1;
    if (!deleting_ && !typed.isEmpty()) {
        for (int i = 0; i < count() && match < 0; ++i)
            if (itemText(i).startsWith(typed, Qt::CaseInsensitive))
                match = i;
    }

    QLineEdit* edit = lineEdit();
    const int cursor = edit->cursorPosition();
    // Changing the index rewrites the field, so the typed text is put back afterwards.
    setCurrentIndex(match);
    if (match < 0) {
        edit->setText(typed);
        edit->setCursorPosition(cursor);
        return;
    }
    const QString remainder = itemText(match).mid(typed.size());
    edit->setText(typed + remainder);
    edit->setSelection(typed.size() + remainder.size(), -remainder.size());
}
