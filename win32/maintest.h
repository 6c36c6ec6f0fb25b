#pragma once

#include "device/programmer.h"
#include "win32/keyboard_navigation.h"
#include "win32/scrolled_area.h"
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
// The fields and the ButtonNClick handlers are made from the list of controls, as the Qt
// window's are: a button's click runs its handler, which runs the button's table action.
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

    std::int32_t selectionIndex(const std::string& comboBox) const override;
    std::int32_t spinValue(const std::string& spinEdit) const override;

    // One field for each control, and one ButtonNClick handler for each button.
#define ZEMBRA_FORM_FIELD(kind, name) HWND name = nullptr;
    ZEMBRA_FORM_CONTROLS(ZEMBRA_FORM_FIELD)
#undef ZEMBRA_FORM_FIELD
#define ZEMBRA_FORM_HANDLER(kind, name) ZEMBRA_IF_BUTTON(kind, void name##Click(HWND Sender);)
    ZEMBRA_FORM_CONTROLS(ZEMBRA_FORM_HANDLER)
#undef ZEMBRA_FORM_HANDLER

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    using Handler = void (TForm1::*)(HWND);

    void createControls();
    void bindFields();
    // The scroll extent fitted to the controls: the table's, or more where a label has grown.
    void fitExtent();
    HWND control(const std::string& name) const;
    Handler handlerOf(const std::string& button) const;
    // Runs the named button's table action and shows its result, if any.
    void runAction(const std::string& button);

    device::Programmer& programmer_;
    window::CallGate gate_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    std::vector<HWND> controls_; // by the control table's index
    std::unique_ptr<KeyboardNavigation> keyboard_;
    ScrolledArea scrolled_;
    SIZE tableExtent_{};       // what the table's controls need, at the window's scale
    HWND lastFocus_ = nullptr; // given back when the window is active again
};

} // namespace zembra::win32
