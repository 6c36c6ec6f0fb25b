#pragma once

#include <QLabel>

namespace zembra::qt {

// A one-line label that sizes itself to its text, keeping its left edge; an empty label keeps the
// width of one blank.
class FormLabel : public QLabel {
    Q_OBJECT
public:
    explicit FormLabel(QWidget* parent);

    // Replaces the text, and the accessible name with it, and fits the width to it.
    void setCaption(const QString& text);
};

} // namespace zembra::qt
