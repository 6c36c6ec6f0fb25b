// The click handlers, one for each button and named after it, and their wiring. Each runs its
// button's row of the control table (window/control_table.cpp), which names the command and
// what it reads from the controls.

#include "qt/guarded_click.h"
#include "qt/maintest.h"

namespace zembra::qt {

namespace names = window::names;

void TForm1::Button1Click(QObject*) {
    runButton(names::Button1);
}
void TForm1::Button2Click(QObject*) {
    runButton(names::Button2);
}
void TForm1::Button3Click(QObject*) {
    runButton(names::Button3);
}
void TForm1::Button4Click(QObject*) {
    runButton(names::Button4);
}
void TForm1::Button5Click(QObject*) {
    runButton(names::Button5);
}
void TForm1::Button6Click(QObject*) {
    runButton(names::Button6);
}
void TForm1::Button7Click(QObject*) {
    runButton(names::Button7);
}
void TForm1::Button8Click(QObject*) {
    runButton(names::Button8);
}
void TForm1::Button9Click(QObject*) {
    runButton(names::Button9);
}
void TForm1::Button10Click(QObject*) {
    runButton(names::Button10);
}
void TForm1::Button11Click(QObject*) {
    runButton(names::Button11);
}
void TForm1::Button12Click(QObject*) {
    runButton(names::Button12);
}
void TForm1::Button13Click(QObject*) {
    runButton(names::Button13);
}

namespace {

// A button, its field and its handler.
struct ClickHandler {
    window::ControlName<window::ControlKind::Button> button;
    FormButton* TForm1::*field;
    void (TForm1::*handler)(QObject*);
};

constexpr ClickHandler clickHandlers[] = {
    {names::Button1, &TForm1::Button1, &TForm1::Button1Click},
    {names::Button2, &TForm1::Button2, &TForm1::Button2Click},
    {names::Button3, &TForm1::Button3, &TForm1::Button3Click},
    {names::Button4, &TForm1::Button4, &TForm1::Button4Click},
    {names::Button5, &TForm1::Button5, &TForm1::Button5Click},
    {names::Button6, &TForm1::Button6, &TForm1::Button6Click},
    {names::Button7, &TForm1::Button7, &TForm1::Button7Click},
    {names::Button8, &TForm1::Button8, &TForm1::Button8Click},
    {names::Button9, &TForm1::Button9, &TForm1::Button9Click},
    {names::Button10, &TForm1::Button10, &TForm1::Button10Click},
    {names::Button11, &TForm1::Button11, &TForm1::Button11Click},
    {names::Button12, &TForm1::Button12, &TForm1::Button12Click},
    {names::Button13, &TForm1::Button13, &TForm1::Button13Click},
};
static_assert(window::namesEveryButtonOnce(clickHandlers),
              "a button of the list of controls lacks its handler, or has two");

} // namespace

void TForm1::wireClicks() {
    for (const ClickHandler& entry : clickHandlers) {
        FormButton* button = this->*entry.field;
        const auto handler = entry.handler;
        onGuardedClick(*button, *this, gate_,
                       [this, handler, button] { (this->*handler)(button); });
    }
}

} // namespace zembra::qt
