#pragma once

#include "tests/support/recording_programmer.h"
#include "win32/maintest.h"
#include "win32/wide_text.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

namespace zembra::testing {

// A text in quotes, every byte outside printable ASCII as <NN> in hexadecimal: for the names
// of cases.
inline std::string quoted(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (unsigned char byte : text)
        if (byte >= 0x20 && byte < 0x7F)
            out += char(byte);
        else
            out += std::string("<") + digits[byte >> 4] + digits[byte & 15] + ">";
    return out + "\"";
}

// Recorded calls as one line, for comparing and printing.
inline std::string callsText(const std::vector<Call>& calls) {
    std::string text;
    for (const Call& call : calls)
        text += toString(call) + "; ";
    return text;
}

// The tool's window, created hidden in the test's own process and driven by the messages its
// controls and the keyboard would send: a click is the button's BN_CLICKED, a key goes through
// the window's keyboard use as the message loop passes it on, a typed character is the WM_CHAR
// that translating the key would give. Wine's display driver is the null one: no display, no
// real input.
class HiddenWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
        InitCommonControlsEx(&classes);
        open(programmer_);
    }

    void TearDown() override { form_.reset(); }

    // A fresh window against another programmer, active as a shown window is: the focus on the
    // first control.
    void open(device::Programmer& programmer) {
        form_.reset();
        // The window closed asks the message loop to end; there is none here, and the request
        // would end the next modal loop (a message box's) at once.
        MSG quit;
        while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        form_ = std::make_unique<win32::TForm1>(GetModuleHandleW(nullptr), programmer);
        SetActiveWindow(window());
    }

    win32::TForm1& form() { return *form_; }
    RecordingProgrammer& programmer() { return programmer_; }
    HWND window() const { return GetAncestor(form_->Button1, GA_ROOT); }

    // The named control of the window, by the control table's name (its id is the table's
    // index); for the spin edit, its field.
    HWND control(const std::string& name) const;

    // What the button sends its parent when it is clicked.
    void click(HWND button) {
        SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                     LPARAM(button));
    }

    // A key pressed on the control with the focus and released, each as the program's message
    // loop passes it: to the window's keyboard use first, then, unless used up there, translated
    // (giving the key's character) and dispatched to the control. Shift is held when asked.
    // Whether the keyboard use took the key.
    bool press(UINT key, bool shift = false);

    // Characters typed into the control with the focus, one WM_CHAR for each UTF-16 unit.
    void type(const std::string& text) {
        for (wchar_t unit : win32::toWide(text))
            SendMessageW(GetFocus(), WM_CHAR, WPARAM(unit), 1);
    }

    // Backspace: the key, whose character deletes the selection or the character before the
    // caret.
    void backspace() { press(VK_BACK); }

    // The control table's name of the control that has the focus, or of the control whose part
    // (a combo box's field) has it; "(none)" when no control of the window has it.
    std::string focusName() const;

    // Tab until the named control has the focus (entering an edit field selects its text).
    void tabTo(const std::string& name);

private:
    bool deliver(const MSG& key);

    RecordingProgrammer programmer_;
    std::unique_ptr<win32::TForm1> form_;
};

} // namespace zembra::testing
