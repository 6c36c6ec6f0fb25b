#pragma once

#include "control_values.h"
#include "keyboard_navigation.h"
#include "programmer.h"
#include "scrolled_area.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

// The tool's one window, of the window class "TForm1", built from the window layer's control
// table: every control native, placed and scaled by the table, every button running its table
// action against the programmer library, the result going to the action's label.
//
// For programs that read the window from outside (FindWindow by its caption, EnumChildWindows):
// each control's id (GetDlgCtrlID) is its index in the control table, 0 for Label1 to 24 for
// Button13. Buttons are of class "Button", combo boxes "ComboBox" (their field an "Edit" child),
// the spin edit an "Edit" with an up-down control ("msctls_updown32") of the same id beside it,
// labels "Static"; the panels, of class "ZembraPanel", hold the controls placed inside them.
class TForm1 : public zembra::window::ControlValues {
public:
    TForm1(HINSTANCE instance, zembra::Programmer& programmer);
    ~TForm1() override;

    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    HWND handle() const { return window_; }

    // Shows the window as the program was started: normal, maximised or minimised.
    void show(int showCommand);

    // Keyboard use of the window, for the message loop: whether the message was used up.
    bool preTranslate(const MSG& message) const;

    std::int32_t selectionIndex(const std::string& comboBox) const override;
    std::int32_t spinValue(const std::string& spinEdit) const override;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    HWND control(const std::string& name) const;
    void click(std::size_t index);

    zembra::Programmer& programmer_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    std::vector<HWND> controls_; // by the control table's index
    std::unique_ptr<KeyboardNavigation> keyboard_;
    ScrolledArea scrolled_;
    HWND lastFocus_ = nullptr; // given back when the window is active again
};
