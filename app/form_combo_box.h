#pragma once

#include <QComboBox>

// An unsorted drop-down list with an editable field that completes what is typed: as soon as the
// text typed from the start of the field begins an item (case ignored), the first such item is
// selected and its remaining characters are filled in and highlighted. Any other change of the
// text (deleting, cutting, pasting, undoing) leaves it as it is with no item selected, and typed
// text is never added as an item.
class FormComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit FormComboBox(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void complete(const QString& text);

    // Set while a typed character reaches the field, so that only typing completes.
    bool typing_ = false;
};
