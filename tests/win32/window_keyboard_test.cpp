// The hidden window by keyboard alone: Tab and Shift+Tab along the focus chain, wrapping; Enter
// clicking only a focused button; Space clicking a button.

#include "tests/win32/hidden_window.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using zembra::testing::callsText;
using zembra::testing::HiddenWindowTest;
using zembra::win32::windowText;

const std::vector<std::string> tabOrder = {
    "Button1",   "Button2",   "Button3",   "Button4",   "Button5",  "Button6",   "Button7",
    "ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4", "Button8",  "SpinEdit1", "Button9",
    "ComboBox5", "ComboBox6", "Button10",  "Button11",  "Button12", "Button13",
};

using KeyboardTest = HiddenWindowTest;

TEST_F(KeyboardTest, TabRunsTheWholeOrderAndWraps) {
    EXPECT_EQ(focusName(), tabOrder.front());
    std::vector<std::string> visited;
    for (std::size_t i = 0; i < tabOrder.size(); ++i) {
        EXPECT_TRUE(press(VK_TAB));
        visited.push_back(focusName());
    }
    std::vector<std::string> expected(tabOrder.begin() + 1, tabOrder.end());
    expected.push_back(tabOrder.front());
    EXPECT_EQ(visited, expected);
    EXPECT_TRUE(programmer().calls.empty());
}

TEST_F(KeyboardTest, ShiftTabRunsItBackwardsAndWraps) {
    std::vector<std::string> visited;
    for (std::size_t i = 0; i < tabOrder.size(); ++i) {
        EXPECT_TRUE(press(VK_TAB, true));
        visited.push_back(focusName());
    }
    const std::vector<std::string> expected(tabOrder.rbegin(), tabOrder.rend());
    EXPECT_EQ(visited, expected);
}

// The chain goes on from a control given the focus otherwise, as by a click.
TEST_F(KeyboardTest, TabContinuesFromAControlFocusedOtherwise) {
    SetFocus(form().ComboBox5);
    EXPECT_EQ(focusName(), "ComboBox5");
    press(VK_TAB);
    EXPECT_EQ(focusName(), "ComboBox6");
    press(VK_TAB, true);
    press(VK_TAB, true);
    EXPECT_EQ(focusName(), "Button9");
}

// An edit field is entered with its whole text selected.
TEST_F(KeyboardTest, TabIntoTheSpinEditSelectsItsText) {
    tabTo("SpinEdit1");
    DWORD start = 1, end = 0;
    SendMessageW(form().SpinEdit1, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 1u);
}

struct KeyCase {
    const char* name;
    int tabs; // from the start; negative for Shift+Tab
    UINT key;
    const char* focus;
    const char* calls;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

const KeyCase keyCases[] = {
    {"EnterAtStart", 0, VK_RETURN, "Button1", "QOpenZembra -1; "},
    {"EnterOnButton8", 11, VK_RETURN, "Button8", "QGetPins; "},
    {"EnterOnButton9InAPanel", 13, VK_RETURN, "Button9", "QShiftByte 0 1; "},
    {"EnterOnButton13BackFromTheStart", -1, VK_RETURN, "Button13", "AGetProgList 6; "},
    {"EnterOnAComboBox", 7, VK_RETURN, "ComboBox1", ""},
    {"EnterOnComboBox6", 15, VK_RETURN, "ComboBox6", ""},
    {"EnterOnTheSpinEdit", 12, VK_RETURN, "SpinEdit1", ""},
    {"SpaceAtStart", 0, VK_SPACE, "Button1", "QOpenZembra -1; "},
    {"SpaceOnButton12", 18, VK_SPACE, "Button12", "QCheckSupplyVoltage; "},
    {"SpaceOnButton7InAPanel", 6, VK_SPACE, "Button7", "QSetPins 85; "},
};

class KeyOnTheFocusedControlTest : public HiddenWindowTest,
                                   public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyOnTheFocusedControlTest, ClicksOnlyAButton) {
    const KeyCase& c = GetParam();
    for (int i = 0; i < (c.tabs < 0 ? -c.tabs : c.tabs); ++i)
        press(VK_TAB, c.tabs < 0);
    ASSERT_EQ(focusName(), c.focus);
    press(c.key);
    EXPECT_EQ(callsText(programmer().calls), c.calls);
    EXPECT_EQ(focusName(), c.focus);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyOnTheFocusedControlTest, ::testing::ValuesIn(keyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             return std::string(info.param.name);
                         });

// Enter on a combo box with its list open is the list's: it closes the list and keeps the item
// chosen in it.
TEST_F(KeyboardTest, EnterInAnOpenListIsTheLists) {
    tabTo("ComboBox1");
    SendMessageW(form().ComboBox1, CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_NE(SendMessageW(form().ComboBox1, CB_GETDROPPEDSTATE, 0, 0), 0);
    press(VK_DOWN);
    EXPECT_FALSE(press(VK_RETURN));
    EXPECT_EQ(SendMessageW(form().ComboBox1, CB_GETDROPPEDSTATE, 0, 0), 0);
    EXPECT_EQ(SendMessageW(form().ComboBox1, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(windowText(form().ComboBox1), "D - Low");
    EXPECT_EQ(focusName(), "ComboBox1");
    EXPECT_TRUE(programmer().calls.empty());
}

// With Ctrl or Alt held the keys are not the window's.
TEST_F(KeyboardTest, TabWithControlHeldIsNotTaken) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    MSG message{form().Button1, WM_KEYDOWN, VK_TAB, 1, 0, {}};
    EXPECT_FALSE(form().preTranslate(message));
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(focusName(), "Button1");
}

} // namespace
