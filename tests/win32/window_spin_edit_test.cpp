// The hidden window's spin edit: which typed characters it takes, its arrow keys and arrows
// stepping by 1 within its range, and the text it brings into range when it loses the focus.

#include "tests/win32/hidden_window.h"
#include "win32/form_spin_edit.h"
#include "window/spin_edit_rules.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using zembra::testing::HiddenWindowTest;
using zembra::win32::spinRepeatTimerId;
using zembra::win32::toWide;
using zembra::win32::windowText;
namespace window = zembra::window;

class SpinEditTest : public HiddenWindowTest {
protected:
    // The spin edit with the focus and emptied: entered by Tab, its whole text selected.
    void empty() {
        tabTo("SpinEdit1");
        backspace();
        ASSERT_EQ(text(), "");
    }

    HWND field() { return form().SpinEdit1; }
    std::string text() { return windowText(field()); }

    // The call QShiftByte makes now.
    std::string shiftByteCall() {
        programmer().calls.clear();
        click(form().Button9);
        return programmer().calls.size() == 1 ? toString(programmer().calls[0]) : "(not one call)";
    }
};

struct Typed {
    const char* typed;
    const char* whileFocused; // the text while the spin edit has the focus
    const char* afterLeaving; // the text once Tab has moved on
    const char* call;         // QShiftByte's call then
};

void PrintTo(const Typed& c, std::ostream* out) {
    *out << "typed " << zembra::testing::quoted(c.typed);
}

// The locale's decimal separator is ".".
const Typed typedCases[] = {
    {"300", "300", "255", "QShiftByte 255 1"},
    {"256", "256", "255", "QShiftByte 255 1"},
    {"-7", "-7", "0", "QShiftByte 0 1"},
    {"+12", "+12", "+12", "QShiftByte 12 1"},
    {"1a2", "12", "12", "QShiftByte 12 1"},  // a letter refused
    {"7 x!", "7", "7", "QShiftByte 7 1"},    // a blank and signs refused
    {"4\r2", "42", "42", "QShiftByte 42 1"}, // Enter refused
    {"1.5", "1.5", "1.5", "QShiftByte 0 1"}, // not a whole number: left, read as 0
    {"--", "--", "--", "QShiftByte 0 1"},
    {"\xC3\xA9"
     "9",
     "9", "9", "QShiftByte 9 1"}, // a letter beyond ASCII
    {"\xF0\x9D\x9F\x98"
     "3",
     "3", "3", "QShiftByte 3 1"}, // a digit beyond the basic plane
};

class TypedIntoTheSpinEditTest : public SpinEditTest,
                                 public ::testing::WithParamInterface<Typed> {};

TEST_P(TypedIntoTheSpinEditTest, TakesOnlyItsCharactersAndClampsOnLeaving) {
    const Typed& c = GetParam();
    empty();
    type(c.typed);
    EXPECT_EQ(text(), c.whileFocused);
    press(VK_TAB);
    EXPECT_EQ(focusName(), "Button9");
    EXPECT_EQ(text(), c.afterLeaving);
    EXPECT_EQ(shiftByteCall(), c.call);
}

INSTANTIATE_TEST_SUITE_P(Typed, TypedIntoTheSpinEditTest, ::testing::ValuesIn(typedCases));

struct Steps {
    const char* typed;
    UINT key;
    int presses;
    const char* text;
};

void PrintTo(const Steps& c, std::ostream* out) {
    *out << c.presses << (c.key == VK_UP ? " up" : " down") << " from "
         << zembra::testing::quoted(c.typed);
}

const Steps stepCases[] = {
    {"0", VK_UP, 3, "3"},       {"0", VK_DOWN, 1, "0"}, {"254", VK_UP, 2, "255"},
    {"300", VK_DOWN, 1, "255"}, {"-5", VK_UP, 1, "0"},  {"+7", VK_DOWN, 1, "6"},
    {"abc", VK_UP, 1, "1"},
};

class SpinEditArrowKeysTest : public SpinEditTest, public ::testing::WithParamInterface<Steps> {};

TEST_P(SpinEditArrowKeysTest, StepByOneWithinTheRange) {
    const Steps& c = GetParam();
    empty();
    type(c.typed);
    for (int i = 0; i < c.presses; ++i)
        press(c.key);
    EXPECT_EQ(text(), c.text);
    // The caret at the end of the text rewritten.
    DWORD start = 0, end = 0;
    SendMessageW(field(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
    EXPECT_EQ(start, DWORD(text().size()));
    EXPECT_EQ(end, start);
}

INSTANTIATE_TEST_SUITE_P(Steps, SpinEditArrowKeysTest, ::testing::ValuesIn(stepCases));

// A press on the arrows steps by exactly 1: the up-down control's own step is refused.
TEST_F(SpinEditTest, ArrowsPressedStepByOneWithinTheRange) {
    HWND arrows = GetWindow(field(), GW_HWNDNEXT);
    wchar_t className[32] = {};
    GetClassNameW(arrows, className, 32);
    ASSERT_EQ(std::wstring(className), UPDOWN_CLASSW);
    RECT bounds;
    GetClientRect(arrows, &bounds);
    const auto pressAt = [arrows, &bounds](int y) {
        const LPARAM at = MAKELPARAM(bounds.right / 2, y);
        SendMessageW(arrows, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(arrows, WM_LBUTTONUP, 0, at);
    };
    for (int i = 0; i < 3; ++i)
        pressAt(bounds.bottom / 4);
    EXPECT_EQ(text(), "3");
    EXPECT_EQ(focusName(), "SpinEdit1");
    for (int i = 0; i < 5; ++i)
        pressAt(bounds.bottom * 3 / 4);
    EXPECT_EQ(text(), "0");
    EXPECT_EQ(shiftByteCall(), "QShiftByte 0 1");
}

// Holding an arrow repeats its step on each tick of the spin edit's timer while the pointer
// stays on that arrow; letting go stops the ticks.
TEST_F(SpinEditTest, HoldingAnArrowRepeatsWhileThePointerStaysOnIt) {
    HWND arrows = GetWindow(field(), GW_HWNDNEXT);
    RECT bounds;
    GetClientRect(arrows, &bounds);
    const auto pointAt = [arrows, &bounds](int y) {
        POINT point{bounds.right / 2, y};
        ClientToScreen(arrows, &point);
        SetCursorPos(point.x, point.y);
    };
    // The next tick of the repeat's timer, handled (the up-down control's own timers pass by
    // as they come); false when none comes within the time.
    const auto tick = [arrows](DWORD within) {
        const DWORD start = GetTickCount();
        MSG message;
        for (;;) {
            while (PeekMessageW(&message, arrows, WM_TIMER, WM_TIMER, PM_REMOVE)) {
                DispatchMessageW(&message);
                if (message.wParam == spinRepeatTimerId)
                    return true;
            }
            if (GetTickCount() - start > within)
                return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_TIMER);
        }
    };
    const DWORD generously = 5000;
    const int upper = bounds.bottom / 4;
    pointAt(upper);
    SendMessageW(arrows, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bounds.right / 2, upper));
    ASSERT_EQ(GetCapture(), arrows);
    EXPECT_EQ(text(), "1");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(tick(generously));
    EXPECT_EQ(text(), "4");
    pointAt(bounds.bottom * 3 / 4); // onto the other arrow: it ticks on, stepping nothing
    ASSERT_TRUE(tick(generously));
    EXPECT_EQ(text(), "4");
    pointAt(upper);
    ASSERT_TRUE(tick(generously));
    EXPECT_EQ(text(), "5");
    SendMessageW(arrows, WM_LBUTTONUP, 0, MAKELPARAM(bounds.right / 2, upper));
    EXPECT_FALSE(tick(window::spinRepeatDelayMs + 100));
    EXPECT_EQ(text(), "5");
}

struct Pasted {
    const char* pasted;
    const char* afterLeaving;
    const char* call;
};

const Pasted pastedCases[] = {
    {"abc", "abc", "QShiftByte 0 1"}, // not a number: left as it is, read as 0
    {"0x1F", "0x1F", "QShiftByte 31 1"},
    {"$1ff", "255", "QShiftByte 255 1"}, // a number out of range: brought into it
    {" 9", " 9", "QShiftByte 9 1"},
};

// Pasted text is not filtered. The cases run in one test, one after the other: the clipboard is
// shared by every process of the Wine session, so tests running side by side would take each
// other's text.
TEST_F(SpinEditTest, PastedTextIsTakenAsItIs) {
    for (const Pasted& c : pastedCases) {
        SCOPED_TRACE("pasted " + zembra::testing::quoted(c.pasted));
        empty();
        ASSERT_TRUE(OpenClipboard(window()));
        EmptyClipboard();
        const std::wstring wide = toWide(c.pasted);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
        std::copy(wide.c_str(), wide.c_str() + wide.size() + 1,
                  static_cast<wchar_t*>(GlobalLock(memory)));
        GlobalUnlock(memory);
        SetClipboardData(CF_UNICODETEXT, memory);
        CloseClipboard();
        SendMessageW(field(), WM_PASTE, 0, 0);
        EXPECT_EQ(text(), c.pasted);
        press(VK_TAB);
        EXPECT_EQ(text(), c.afterLeaving);
        EXPECT_EQ(shiftByteCall(), c.call);
    }
}

} // namespace
