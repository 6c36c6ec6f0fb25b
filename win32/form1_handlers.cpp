// The click handlers, one for each button and named after it, and their wiring. Each runs its
// button's row of the control table (window/control_table.cpp), which names the command and
// what it reads from the controls.

#include "win32/maintest.h"
#include "window/control_table.h"

namespace zembra::win32 {

namespace names = window::names;

void TForm1::Button1Click(HWND) {
    runButton(names::Button1);
}
void TForm1::Button2Click(HWND) {
    runButton(names::Button2);
}
void TForm1::Button3Click(HWND) {
    runButton(names::Button3);
}
void TForm1::Button4Click(HWND) {
    runButton(names::Button4);
}
void TForm1::Button5Click(HWND) {
    runButton(names::Button5);
}
void TForm1::Button6Click(HWND) {
    runButton(names::Button6);
}
void TForm1::Button7Click(HWND) {
    runButton(names::Button7);
}
void TForm1::Button8Click(HWND) {
    runButton(names::Button8);
}
void TForm1::Button9Click(HWND) {
    runButton(names::Button9);
}
void TForm1::Button10Click(HWND) {
    runButton(names::Button10);
}
void TForm1::Button11Click(HWND) {
    runButton(names::Button11);
}
void TForm1::Button12Click(HWND) {
    runButton(names::Button12);
}
void TForm1::Button13Click(HWND) {
    runButton(names::Button13);
}

namespace {

// A button and its handler.
struct ClickHandler {
    window::ControlName<window::ControlKind::Button> button;
    void (TForm1::*handler)(HWND);
};

// clang-format off
constexpr ClickHandler clickHandlers[] = {
    {names::Button1, &TForm1::Button1Click},
    {names::Button2, &TForm1::Button2Click},
    {names::Button3, &TForm1::Button3Click},
    {names::Button4, &TForm1::Button4Click},
    {names::Button5, &TForm1::Button5Click},
    {names::Button6, &TForm1::Button6Click},
    {names::Button7, &TForm1::Button7Click},
    {names::Button8, &TForm1::Button8Click},
    {names::Button9, &TForm1::Button9Click},
    {names::Button10, &TForm1::Button10Click},
    {names::Button11, &TForm1::Button11Click},
    {names::Button12, &TForm1::Button12Click},
    {names::Button13, &TForm1::Button13Click},
};
// clang-format on
static_assert(window::namesEveryButtonOnce(clickHandlers),
              "a button of the list of controls lacks its handler, or has two");

} // namespace

void TForm1::bindHandlers() {
    handlers_.assign(controls_.size(), nullptr);
    for (const ClickHandler& entry : clickHandlers)
        handlers_[window::tableIndex(entry.button.id)] = entry.handler;
}

} // namespace zembra::win32
