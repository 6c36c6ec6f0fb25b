// What each button runs: its one call, the arguments it reads from the controls, and the label
// it fills.

#include "commands/pin_commands.h"
#include "tests/support/fresh_window_calls.h"
#include "tests/support/recording_programmer.h"
#include "tests/window/control_values_fake.h"
#include "window/button_dispatch.h"
#include "window/starting_values.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zembra::window {
namespace {

using zembra::testing::Call;
using zembra::testing::RecordingProgrammer;
using zembra::window::testing::FakeControlValues;

// Runs one click against a new recorder, so the list returned holds that click's calls and nothing
// left from an earlier one. The label update clickButton returns is dropped here; the readout test
// checks it.
std::vector<Call> callsOfClick(const std::string& button, const ControlValues& values) {
    RecordingProgrammer programmer;
    clickButton(button, programmer, values);
    return programmer.calls;
}

TEST(ButtonDispatch, EachButtonMakesItsOneCallOnAFreshWindow) {
    // Comparing with a list of one call fails on a second call as well as on a wrong one.
    for (const auto& [button, call] : zembra::testing::freshWindowCalls)
        EXPECT_EQ(callsOfClick(button, StartingValues()), std::vector<Call>{call}) << button;
}

// Each selection index plus one fills a two-bit field, D at bit 0, C at bit 2, P at bit 4 and L at
// bit 6. For indexes 1, 2, 0, 0 that is 2 + 3*4 + 1*16 + 1*64 = 94. An index of -1 becomes 0,
// which turns 85 into 84.
TEST(ButtonDispatch, SetPinsReadsTheFourPinComboBoxesInOrder) {
    const struct {
        std::int32_t d, c, p, l;
        std::int64_t word;
    } cases[] = {
        {0, 0, 0, 0, 85},  {1, 1, 1, 1, 170},
        {2, 2, 2, 2, 255}, {1, 2, 0, 0, 94}, // D in the low bits, then C
        {-1, 0, 0, 0, 84},                   // no selection gives a zero field
    };
    for (const auto& c : cases) {
        FakeControlValues values;
        // The map ties each index to its combo box by name, so swapping two names here would move
        // a value into another field of the word.
        values.selections = {
            {"ComboBox1", c.d}, {"ComboBox2", c.c}, {"ComboBox3", c.p}, {"ComboBox4", c.l}};
        EXPECT_EQ(callsOfClick("Button7", values), (std::vector<Call>{{"QSetPins", {c.word}}}))
            << c.word;
    }
}

TEST(ButtonDispatch, ShiftsReadTheSpinEditModeAndInput) {
    FakeControlValues values;
    // With no selection the mode argument is 3, the same as for index 1 below, while index 0 gives
    // 1. The input index is passed on unchanged, so it arrives as -1.
    values.selections = {{"ComboBox5", -1}, {"ComboBox6", -1}};
    values.spinText = "255";
    EXPECT_EQ(callsOfClick("Button9", values), (std::vector<Call>{{"QShiftByte", {255, 3}}}));
    EXPECT_EQ(callsOfClick("Button10", values),
              (std::vector<Call>{{"QShiftByte_OutIn", {255, 3, -1}}}));

    values.selections = {{"ComboBox5", 1}, {"ComboBox6", 3}};
    values.spinText = "abc";
    EXPECT_EQ(callsOfClick("Button10", values),
              (std::vector<Call>{{"QShiftByte_OutIn", {0, 3, 3}}}));
    // The pin combo boxes feed no shift.
    values.selections = {{"ComboBox1", 2}, {"ComboBox5", 0}, {"ComboBox6", 2}};
    // The dollar sign marks hexadecimal, so the text reads as 4*16 + 1 = 65.
    values.spinText = "$41";
    EXPECT_EQ(callsOfClick("Button10", values),
              (std::vector<Call>{{"QShiftByte_OutIn", {65, 1, 2}}}));
}

TEST(ButtonDispatch, ReadoutsUpdateTheirLabelAndOtherButtonsNone) {
    RecordingProgrammer programmer;
    programmer.getResult = 1;
    programmer.storeValue = true;
    // The readout is hexadecimal without a prefix, so 0x1388 appears as 1388 and not as 5000.
    programmer.value = 0x1388;
    programmer.storeCount = true;
    programmer.count = 2;
    // The count comes first in the label, then the entries padded to six hexadecimal digits, so
    // 0x1234 becomes 001234.
    programmer.entries = {0x1234, 0xABCDEF};
    const StartingValues values;
    EXPECT_EQ(clickButton("Button5", programmer, values),
              (LabelUpdate{"Label1", "Returned value: 1388"}));
    EXPECT_EQ(clickButton("Button13", programmer, values),
              (LabelUpdate{"Label3", "2, 001234, ABCDEF"}));
    // The programmer still has its answers set, so an empty result here comes from the button and
    // not from a lack of data.
    for (const char* button : {"Button1", "Button7", "Button9", "Button12"})
        EXPECT_EQ(clickButton(button, programmer, values), std::nullopt) << button;

    RecordingProgrammer silent; // answers 0 and stores nothing
    // With no value stored the label keeps its prefix and the trailing space, and the list shrinks
    // to its count.
    EXPECT_EQ(clickButton("Button5", silent, values), (LabelUpdate{"Label1", "Returned value: "}));
    EXPECT_EQ(clickButton("Button13", silent, values), (LabelUpdate{"Label3", "0"}));
}

TEST(ButtonDispatch, AnActionWithoutResultLabelShowsNothing) {
    RecordingProgrammer programmer;
    // Takes the real action's function out of the table and pairs it with an empty label name. The
    // call to AGet must still happen; only the label update falls away.
    const ButtonRun readReturnedValue = control("Button5").action->run;
    EXPECT_EQ(runButtonAction({readReturnedValue, ""}, programmer, StartingValues()), std::nullopt);
    EXPECT_EQ(programmer.calls, (std::vector<Call>{{"AGet", {}}}));
}

TEST(ButtonDispatch, ErrorsOfTheLibraryAndOfTheNamePassThrough) {
    class FailingProgrammer : public RecordingProgrammer {
        // The override is private, yet it is reached through the virtual call on the base class.
        std::int32_t QGetPins() override { throw std::runtime_error("Device lost"); }
    } failing;
    EXPECT_THROW(clickButton("Button8", failing, StartingValues()), std::runtime_error);

    RecordingProgrammer programmer;
    // Label1 is in the table but has no action, and Button99 is not in the table; both must end in
    // the same exception.
    EXPECT_THROW(clickButton("Label1", programmer, StartingValues()), std::out_of_range);
    EXPECT_THROW(clickButton("Button99", programmer, StartingValues()), std::out_of_range);
    // An action that reads a control the window lacks is refused before any call.
    const ButtonRun lacksAnInput = [](device::Programmer& p, const ControlValues& values) {
        // Both arguments are evaluated before shiftByte is entered, so the failed lookup of
        // ComboBox9 stops the call. StartingValues is needed for this, since FakeControlValues
        // answers 0 for a name it does not know.
        commands::shiftByte(p, {values.spinValue("SpinEdit1"), values.selectionIndex("ComboBox9")});
        return std::optional<std::string>();
    };
    EXPECT_THROW(runButtonAction({lacksAnInput, ""}, programmer, StartingValues()),
                 std::out_of_range);
    // One recorder serves the three refused runs above, so this single check covers them together.
    EXPECT_TRUE(programmer.calls.empty());
}

} // namespace
} // namespace zembra::window
