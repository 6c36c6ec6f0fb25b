#include "qt/form_combo_box.h"

#include "window/combo_completion.h"

#include <QAbstractItemView>
#include <QChildEvent>
#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>

namespace zembra::qt {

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
    connect(lineEdit(), &QLineEdit::textChanged, this, &FormComboBox::fieldChanged);
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &FormComboBox::markCurrentInList);
}

void FormComboBox::hidePopup() {
    QComboBox::hidePopup();
    // The pointer may have left the list's selection elsewhere, as when it is closed unpicked.
    markCurrentInList();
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

void FormComboBox::childEvent(QChildEvent* event) {
    QComboBox::childEvent(event);
    // Qt adds the drop-down list's container as a child while building it; the list is looked
    // for once that is done.
    if (event->added() && !list_)
        QMetaObject::invokeMethod(this, &FormComboBox::watchList, Qt::QueuedConnection);
}

void FormComboBox::complete(const QString& text) {
    const std::string typed = text.toStdString();
    // The field's own change follows this edit; it needs no completing afresh.
    userEdit_ = true;
    show(typing_ ? window::afterTyping(items_, typed) : window::afterOtherEdit(typed),
         lineEdit()->cursorPosition());
}

void FormComboBox::fieldChanged(const QString& text) {
    if (rewriting_)
        return;
    if (userEdit_) {
        userEdit_ = false;
        return;
    }
    // Set from elsewhere: by Qt as it shows the selected item, or over the accessibility bus.
    if (currentIndex() >= 0 && text == itemText(currentIndex()))
        return;
    show(window::afterTyping(items_, text.toStdString()), int(text.size()));
}

void FormComboBox::show(const window::ComboField& field, int cursor) {
    QLineEdit* edit = lineEdit();
    rewriting_ = true;
    // Changing the index rewrites the field, so the text is put back afterwards.
    setCurrentIndex(field.selectedIndex);
    edit->setText(QString::fromStdString(field.text));
    rewriting_ = false;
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

void FormComboBox::watchList() {
    if (list_)
        return;
    list_ = findChild<QAbstractItemView*>();
    if (!list_)
        return;
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FormComboBox::listSelected);
    markCurrentInList();
}

void FormComboBox::listSelected(const QItemSelection& selected) {
    // While the list is open, the pointer and the keys move its selection; what is picked there
    // is taken as Qt takes it. A closed list is selected in only from outside: an item selected
    // there is picked as from the open list, and the selected item stays selected.
    if (!list_ || list_->isVisible() || rewriting_)
        return;
    if (selected.indexes().isEmpty()) {
        if (!list_->selectionModel()->hasSelection())
            markCurrentInList();
        return;
    }
    const std::size_t row = std::size_t(selected.indexes().first().row());
    show(window::ComboField{std::int32_t(row), items_.at(row), 0, 0}, int(items_.at(row).size()));
    markCurrentInList();
}

void FormComboBox::markCurrentInList() {
    // The closed list shows the selected item as selected, and none where none is.
    if (!list_ || list_->isVisible())
        return;
    const bool wasRewriting = rewriting_;
    rewriting_ = true;
    if (currentIndex() >= 0)
        list_->selectionModel()->select(model()->index(currentIndex(), modelColumn()),
                                        QItemSelectionModel::ClearAndSelect);
    else
        list_->selectionModel()->clearSelection();
    rewriting_ = wasRewriting;
}

} // namespace zembra::qt
