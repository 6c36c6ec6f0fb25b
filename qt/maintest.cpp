#include "maintest.h"

#include "button_dispatch.h"
#include "form_accessibility.h"
#include "guarded_click.h"
#include "main_window_show.h"
#include "named_control.h"
#include "scrolled_client_area.h"
#include "tab_order.h"
#include "window_chrome.h"

#include <type_traits>

TForm1::TForm1(zembra::Programmer& programmer, QWidget* parent)
    : QWidget(parent), programmer_(programmer), client_(nullptr), values_(controls_) {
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
    wireClicks();
    placeMainWindow(*this);
    firstFocus->setFocus();
}

void TForm1::bindMembers() {
#define ZEMBRA_BIND(member)                                                                        \
    member = namedControl<std::remove_pointer_t<decltype(member)>>(controls_, #member)
    ZEMBRA_BIND(Button1);
    ZEMBRA_BIND(Button2);
    ZEMBRA_BIND(Button3);
    ZEMBRA_BIND(Button4);
    ZEMBRA_BIND(Button5);
    ZEMBRA_BIND(Label1);
    ZEMBRA_BIND(Button6);
    ZEMBRA_BIND(Panel1);
    ZEMBRA_BIND(Button7);
    ZEMBRA_BIND(ComboBox1);
    ZEMBRA_BIND(ComboBox2);
    ZEMBRA_BIND(ComboBox3);
    ZEMBRA_BIND(ComboBox4);
    ZEMBRA_BIND(Button8);
    ZEMBRA_BIND(Panel2);
    ZEMBRA_BIND(SpinEdit1);
    ZEMBRA_BIND(Button9);
    ZEMBRA_BIND(ComboBox5);
    ZEMBRA_BIND(ComboBox6);
    ZEMBRA_BIND(Button10);
    ZEMBRA_BIND(Label2);
    ZEMBRA_BIND(Button11);
    ZEMBRA_BIND(Button12);
    ZEMBRA_BIND(Button13);
    ZEMBRA_BIND(Label3);
#undef ZEMBRA_BIND
}

void TForm1::wireClicks() {
#define ZEMBRA_WIRE(button) onGuardedClick(*button, *this, [this] { button##Click(button); })
    ZEMBRA_WIRE(Button1);
    ZEMBRA_WIRE(Button2);
    ZEMBRA_WIRE(Button3);
    ZEMBRA_WIRE(Button4);
    ZEMBRA_WIRE(Button5);
    ZEMBRA_WIRE(Button6);
    ZEMBRA_WIRE(Button7);
    ZEMBRA_WIRE(Button8);
    ZEMBRA_WIRE(Button9);
    ZEMBRA_WIRE(Button10);
    ZEMBRA_WIRE(Button11);
    ZEMBRA_WIRE(Button12);
    ZEMBRA_WIRE(Button13);
#undef ZEMBRA_WIRE
}

void TForm1::runAction(const FormButton& button) {
    const std::optional<zembra::window::LabelUpdate> update =
        zembra::window::clickButton(button.objectName().toStdString(), programmer_, values_);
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
