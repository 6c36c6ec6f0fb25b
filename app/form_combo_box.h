#pragma once

#include <QComboBox>

// An unsorted drop-down list with an editable field that completes what is typed: as soon as the
// text typed from the start of the field begins an item (case ignored), the first such item is
// selected and its remaining characters are filled in and highlighted. Deleting text leaves no
// item selected, and typed text is never added as an item.
class FormComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit FormComboBox(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void complete(const QString& typed);

    bool deleting_ = false;
};
