// The hidden window's combo boxes: the first item selected at start, typed text completed from
// the items with the completed part selected, any other edit leaving no item selected, and the
// selection the commands read.

#include "tests/win32/hidden_window.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

namespace {

using zembra::testing::HiddenWindowTest;
using zembra::win32::toWide;
using zembra::win32::windowText;

class ComboBoxTest : public HiddenWindowTest {
protected:
    HWND field(HWND comboBox) {
        COMBOBOXINFO parts{};
        parts.cbSize = sizeof(parts);
        GetComboBoxInfo(comboBox, &parts);
        return parts.hwndItem;
    }

    static int selection(HWND comboBox) { return int(SendMessageW(comboBox, CB_GETCURSEL, 0, 0)); }

    // The selected part of the field, as the combo box and as its field tell it.
    std::pair<DWORD, DWORD> editSelection(HWND comboBox) {
        DWORD start = 0, end = 0;
        SendMessageW(comboBox, CB_GETEDITSEL, WPARAM(&start), LPARAM(&end));
        DWORD fieldStart = 0, fieldEnd = 0;
        SendMessageW(field(comboBox), EM_GETSEL, WPARAM(&fieldStart), LPARAM(&fieldEnd));
        EXPECT_EQ(std::make_pair(fieldStart, fieldEnd), std::make_pair(start, end));
        return {start, end};
    }

    // The call the button makes now.
    std::string callOf(HWND button) {
        programmer().calls.clear();
        click(button);
        return programmer().calls.size() == 1 ? toString(programmer().calls[0]) : "(not one call)";
    }
};

TEST_F(ComboBoxTest, EachStartsWithItsFirstItem) {
    const std::pair<HWND, const char*> starts[] = {
        {form().ComboBox1, "D - HiZ"}, {form().ComboBox2, "C - HiZ"}, {form().ComboBox3, "P - HiZ"},
        {form().ComboBox4, "L - HiZ"}, {form().ComboBox5, "Mode 1"},  {form().ComboBox6, "D"},
    };
    for (const auto& [comboBox, text] : starts) {
        EXPECT_EQ(selection(comboBox), 0) << text;
        EXPECT_EQ(windowText(comboBox), text);
    }
}

struct Completion {
    const char* comboBox;
    const char* typed;
    const char* shown;
    int index;
    const char* button; // whose call reads the combo box
    const char* call;
};

void PrintTo(const Completion& c, std::ostream* out) {
    *out << zembra::testing::quoted(c.typed) << " typed into " << c.comboBox;
}

// D is bits 0-1 of the pin-state word, L bits 6-7; each field is the item's index plus one, 0
// when no item is selected. The typed part keeps its case, the completed part is the item's.
const Completion completions[] = {
    {"ComboBox1", "", "", -1, "Button7", "QSetPins 84"},
    {"ComboBox1", "d - l", "d - low", 1, "Button7", "QSetPins 86"},  // the typed part as typed
    {"ComboBox1", "D - HI", "D - HIZ", 0, "Button7", "QSetPins 85"}, // the first that matches
    {"ComboBox1", "d - hig", "d - high", 2, "Button7", "QSetPins 87"},
    {"ComboBox1", "D - HIGH", "D - HIGH", 2, "Button7", "QSetPins 87"}, // nothing to complete
    {"ComboBox4", "l - hig", "l - high", 2, "Button7", "QSetPins 213"},
    {"ComboBox4", "x", "x", -1, "Button7", "QSetPins 21"}, // no item starts so
    {"ComboBox5", "m", "mode 1", 0, "Button9", "QShiftByte 0 1"},
    {"ComboBox5", "mode 3", "mode 3", 1, "Button9", "QShiftByte 0 3"},
    {"ComboBox6", "i", "i", 3, "Button10", "QShiftByte_OutIn 0 1 3"},
};

class ComboCompletionTest : public ComboBoxTest,
                            public ::testing::WithParamInterface<Completion> {};

TEST_P(ComboCompletionTest, TypedIntoTheEmptiedField) {
    const Completion& c = GetParam();
    HWND comboBox = control(c.comboBox);
    tabTo(c.comboBox);
    backspace(); // the whole text, selected on entering
    EXPECT_EQ(windowText(comboBox), "");
    EXPECT_EQ(selection(comboBox), -1);

    type(c.typed);
    EXPECT_EQ(windowText(comboBox), c.shown);
    EXPECT_EQ(selection(comboBox), c.index);
    // The completed part is selected, up to the end of the text; else the caret is at the end.
    const DWORD typedLength = DWORD(toWide(c.typed).size());
    EXPECT_EQ(editSelection(comboBox), std::make_pair(typedLength, DWORD(toWide(c.shown).size())));
    EXPECT_EQ(callOf(control(c.button)), c.call);
}

INSTANTIATE_TEST_SUITE_P(Typed, ComboCompletionTest, ::testing::ValuesIn(completions));

TEST_F(ComboBoxTest, BackspaceAfterCompletionLeavesNoItemSelected) {
    tabTo("ComboBox1");
    backspace();
    type("d - l");
    ASSERT_EQ(windowText(form().ComboBox1), "d - low");
    backspace(); // the completed part
    EXPECT_EQ(windowText(form().ComboBox1), "d - l");
    EXPECT_EQ(selection(form().ComboBox1), -1);
    backspace();
    EXPECT_EQ(windowText(form().ComboBox1), "d - ");
    EXPECT_EQ(selection(form().ComboBox1), -1);
    EXPECT_EQ(callOf(form().Button7), "QSetPins 84");
}

// An item set by the program, as a pick from the list sets it.
TEST_F(ComboBoxTest, ItemSelectedIsWhatTheCommandsRead) {
    const struct {
        HWND comboBox;
        int index;
        const char* text;
        HWND button;
        const char* call;
    } cases[] = {
        {form().ComboBox4, 2, "L - High", form().Button7, "QSetPins 213"},
        {form().ComboBox2, 1, "C - Low", form().Button7, "QSetPins 217"},
        {form().ComboBox5, 1, "Mode 3", form().Button10, "QShiftByte_OutIn 0 3 0"},
        {form().ComboBox6, 2, "P", form().Button10, "QShiftByte_OutIn 0 3 2"},
    };
    for (const auto& c : cases) {
        SendMessageW(c.comboBox, CB_SETCURSEL, WPARAM(c.index), 0);
        EXPECT_EQ(selection(c.comboBox), c.index);
        EXPECT_EQ(windowText(c.comboBox), c.text);
        EXPECT_EQ(callOf(c.button), c.call) << c.text;
    }
}

// The arrow keys in the closed field go through the items, as the list does.
TEST_F(ComboBoxTest, ArrowKeysSelectTheNextAndPreviousItem) {
    tabTo("ComboBox1");
    press(VK_DOWN);
    EXPECT_EQ(selection(form().ComboBox1), 1);
    EXPECT_EQ(windowText(form().ComboBox1), "D - Low");
    press(VK_DOWN);
    press(VK_DOWN);
    EXPECT_EQ(selection(form().ComboBox1), 2);
    EXPECT_EQ(windowText(form().ComboBox1), "D - High");
    press(VK_UP);
    EXPECT_EQ(selection(form().ComboBox1), 1);
    EXPECT_EQ(callOf(form().Button7), "QSetPins 86");
}

} // namespace
