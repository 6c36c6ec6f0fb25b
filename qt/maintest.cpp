#include "qt/maintest.h"

#include "qt/form_accessibility.h"
#include "qt/main_window_show.h"
#include "qt/named_control.h"
#include "qt/scrolled_client_area.h"
#include "qt/tab_order.h"
#include "qt/window_chrome.h"
#include "window/button_dispatch.h"

#include <QCloseEvent>

namespace zembra::qt {

TForm1::TForm1(device::Programmer& programmer, QWidget* parent)
    : QWidget(parent), programmer_(programmer), client_(nullptr) {
    setObjectName(QStringLiteral("Form1"));
    installFormAccessibility();
    dressMainWindow(*this);
    // In place before the controls exist, so they take the window's font and palette as they
    // are created rather than all over again when moved in.
    client_ = scrolledClientArea(*this);
    controls_ = buildControls(*client_);
    controlsExtent_ = client_->size();
    QWidget* firstFocus = chainTabOrder(controls_);
    bindMembers();
    values_.bind(controls_);
    wireClicks();
    placeMainWindow(*this);
    firstFocus->setFocus();
}

void TForm1::bindMembers() {
#define ZEMBRA_BIND(kind, name) name = namedControl<Form##kind>(controls_, #name);
    ZEMBRA_FORM_CONTROLS(ZEMBRA_BIND)
#undef ZEMBRA_BIND
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (gate_.mayClose())
        QWidget::closeEvent(event);
    else
        event->ignore();
}

void TForm1::runButton(window::ControlName<window::ControlKind::Button> button) {
    const std::optional<window::LabelUpdate> update =
        window::clickButton(button, programmer_, values_);
    if (!update)
        return;
    namedControl<FormLabel>(controls_, update->label)
        ->setCaption(QString::fromStdString(update->text));
    fitClientArea();
}

void TForm1::fitClientArea() {
    // What the controls need, and what the labels that grow need as they stand: as far as the
    // window scrolls.
    QRect needed(QPoint(), controlsExtent_);
    for (const FormLabel* label : {Label1, Label3})
        needed |= QRect(label->mapTo(client_, QPoint()), label->size());
    client_->resize(needed.size());
}

} // namespace zembra::qt
