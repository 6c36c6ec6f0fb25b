#pragma once

#include <QComboBox>

#include <string>
#include <vector>

// An unsorted drop-down list of the given items, the first selected, with an editable field that
// completes what is typed by the combo box completion rule. Typed text is never added as an item.
class FormComboBox : public QComboBox {
    Q_OBJECT
public:
    FormComboBox(const std::vector<std::string>& items, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void complete(const QString& text);

    std::vector<std::string> items_;
    // Set while a typed character reaches the field, so that only typing completes.
    bool typing_ = false;
};
