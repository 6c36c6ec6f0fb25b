#pragma once

#include "device/programmer.h"
#include "qt/form_button.h"
#include "qt/form_combo_box.h"
#include "qt/form_controls.h"
#include "qt/form_label.h"
#include "qt/form_panel.h"
#include "qt/form_spin_edit.h"
#include "qt/form_values.h"
#include "window/call_gate.h"
#include "window/control_list.h"

#include <QWidget>

namespace zembra::qt {

// The tool's one window, as Qt glue over the toolkit-free window behaviour.
//
// The class's 25 control members are made from the list of controls, as the Windows window's
// are, so that each control is found under one name in the table, both front ends and the tests;
// its ButtonNClick handlers are written out below, each named after its button, and wired in
// form1_handlers.cpp. Data flows one way: the control table builds the controls (places scaled,
// texts, items, tab order); a click runs its ButtonNClick handler, which hands the button's id to
// the dispatcher; the button's row of the table reads the controls its command takes, by their
// ids, the command makes one call through the Programmer, and the dispatcher gives back the label
// update, if any, which the handler shows.
// Clicks and close requests pass the call gate, so the library is never entered again while it
// runs the event loop inside a call. No other event is handled.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(device::Programmer& programmer, QWidget* parent = nullptr);

    // The area that holds the controls, scrolled when the window is smaller than they need.
    QWidget* clientArea() const { return client_; }

    // One field for each control.
#define ZEMBRA_FORM_FIELD(kind, name) Form##kind* name;
    ZEMBRA_FORM_CONTROLS(ZEMBRA_FORM_FIELD)
#undef ZEMBRA_FORM_FIELD

    // One handler for each button: Button7 runs Button7Click.
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void Button4Click(QObject* Sender);
    void Button5Click(QObject* Sender);
    void Button6Click(QObject* Sender);
    void Button7Click(QObject* Sender);
    void Button8Click(QObject* Sender);
    void Button9Click(QObject* Sender);
    void Button10Click(QObject* Sender);
    void Button11Click(QObject* Sender);
    void Button12Click(QObject* Sender);
    void Button13Click(QObject* Sender);

protected:
    // Held while a call is in progress, and acted on once it returns.
    void closeEvent(QCloseEvent* event) override;

private:
    void bindMembers();
    void wireClicks();
    // Runs the button's row of the control table and shows its label update, if any.
    void runButton(window::ControlName<window::ControlKind::Button> button);
    // Sizes the client area to hold the controls and the labels as they now stand.
    void fitClientArea();

    device::Programmer& programmer_;
    window::CallGate gate_;
    QWidget* client_;
    QSize controlsExtent_; // what the controls need at their starting sizes
    ControlsByName controls_;
    FormValues values_;
};

} // namespace zembra::qt
