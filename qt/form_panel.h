#pragma once

#include <QWidget>

namespace zembra::qt {

// A panel that only groups its children: no text, no events, a lowered outer and a raised inner
// bevel, each one pixel wide.
class FormPanel : public QWidget {
    Q_OBJECT
public:
    explicit FormPanel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zembra::qt
