#pragma once

#include <QComboBox>

#include <string>
#include <vector>

class QItemSelection;

namespace zembra::window {
struct ComboField;
}

namespace zembra::qt {

// An unsorted drop-down list of the given items, the first selected, with an editable field that
// completes what is typed by the combo box completion rule. Typed text is never added as an item.
//
// Assistive technology reaches the same rules: an item it selects in the list becomes the
// selected item, and text it sets in the field is completed as if typed into the emptied field,
// so that what is shown is always what the commands read.
class FormComboBox : public QComboBox {
    Q_OBJECT
public:
    FormComboBox(const std::vector<std::string>& items, QWidget* parent);

    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void complete(const QString& text);
    void fieldChanged(const QString& text);
    void show(const window::ComboField& field, int cursor);
    void watchList();
    void listSelected(const QItemSelection& selected);
    void markCurrentInList();

    std::vector<std::string> items_;
    // Set while a typed character reaches the field, so that only typing completes.
    bool typing_ = false;
    // Set while the field is rewritten here, and from an edit of the field by the user until its
    // change has been seen, so that only text set from elsewhere is completed afresh.
    bool rewriting_ = false;
    bool userEdit_ = false;
    // The drop-down list, once Qt has built it (when first opened or asked for).
    QAbstractItemView* list_ = nullptr;
};

} // namespace zembra::qt
