#pragma once

#include "device/programmer.h"
#include "win32/keyboard_navigation.h"
#include "win32/scrolled_client_area.h"
#include "window/call_gate.h"
#include "window/control_list.h"
#include "window/control_values.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace zembra::win32 {

// The tool's one window, of the window class "TForm1", built from the window layer's control
// table: every control native, placed and scaled by the table, every button running its table
// action against the programmer library, the result going to the action's label.
//
// For programs that read the window from outside (FindWindow by its caption, EnumChildWindows):
// each control's id (GetDlgCtrlID) is its index in the control table, 0 for Label1 to 24 for
// Button13. Buttons are of class "Button", combo boxes "ComboBox" (their field an "Edit" child),
// the spin edit an "Edit" with an up-down control ("msctls_updown32") of the same id beside it,
// labels "Static"; the panels, of class "ZembraPanel", hold the controls placed inside them.
// Over Microsoft Active Accessibility the combo boxes (their fields too) and the spin edit are
// named by what they set (accessibleName); the other controls keep the system's names.
//
// The fields are made from the list of controls, as the Qt window's are; the ButtonNClick
// handlers are written out below, each named after its button, and wired in form1_handlers.cpp:
// a button's BN_CLICKED carries its id, which picks its handler, which runs the button's row of
// the control table by the button's id.
// Clicks and WM_CLOSE pass the call gate: while a call is in progress (the library showing its
// own box or pumping messages inside it) a click is dropped and a close is held until it returns.
class TForm1 : public window::ControlValues {
public:
    TForm1(HINSTANCE instance, device::Programmer& programmer);
    ~TForm1() override;

    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Shows the window as the program was started: normal, maximised or minimised.
    void show(int showCommand);

    // Whether the window is still there: the message loop ends once it is gone, also when a
    // library's own message loop took the WM_QUIT that its closing posted.
    bool isOpen() const { return window_ != nullptr; }

    // Keyboard use of the window, for the message loop: whether the message was used up.
    bool preTranslate(const MSG& message) const;

    using ControlValues::selectionIndex;
    using ControlValues::spinValue;
    std::int32_t
    selectionIndex(window::ControlName<window::ControlKind::ComboBox> comboBox) const override;
    std::int32_t
    spinValue(window::ControlName<window::ControlKind::SpinEdit> spinEdit) const override;

    // One field for each control.
#define ZEMBRA_FORM_FIELD(kind, name) HWND name = nullptr;
    ZEMBRA_FORM_CONTROLS(ZEMBRA_FORM_FIELD)
#undef ZEMBRA_FORM_FIELD

    // One handler for each button: Button7 runs Button7Click.
    void Button1Click(HWND Sender);
    void Button2Click(HWND Sender);
    void Button3Click(HWND Sender);
    void Button4Click(HWND Sender);
    void Button5Click(HWND Sender);
    void Button6Click(HWND Sender);
    void Button7Click(HWND Sender);
    void Button8Click(HWND Sender);
    void Button9Click(HWND Sender);
    void Button10Click(HWND Sender);
    void Button11Click(HWND Sender);
    void Button12Click(HWND Sender);
    void Button13Click(HWND Sender);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    using Handler = void (TForm1::*)(HWND);

    void createControls();
    void bindFields();
    // Each button's handler at the button's place in the control table.
    void bindHandlers();
    // The scroll extent fitted to the controls: the table's, or more where a label has grown.
    void fitExtent();
    HWND control(const std::string& name) const;
    HWND control(window::ControlId id) const;
    // Runs the button's row of the control table and shows its result, if any.
    void runButton(window::ControlName<window::ControlKind::Button> button);

    device::Programmer& programmer_;
    window::CallGate gate_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    std::vector<HWND> controls_;    // by the control table's index
    std::vector<Handler> handlers_; // the same; null where the control is no button
    std::unique_ptr<KeyboardNavigation> keyboard_;
    ScrolledArea scrolled_;
    SIZE tableExtent_{};       // what the table's controls need, at the window's scale
    HWND lastFocus_ = nullptr; // given back when the window is active again
};

} // namespace zembra::win32
