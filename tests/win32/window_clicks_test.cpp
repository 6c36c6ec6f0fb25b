// Each button of the hidden window clicked by its BN_CLICKED makes exactly its one call, with the
// arguments the controls give at start; the readouts show what the simulator answers.

#include "device/library_binding.h"
#include "tests/support/fresh_window_calls.h"
#include "tests/support/readout_cases.h"
#include "tests/win32/hidden_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using zembra::testing::ButtonCall;
using zembra::testing::Call;
using zembra::testing::callsText;
using zembra::testing::HiddenWindowTest;
using zembra::testing::ReadoutCase;
using zembra::testing::readoutCases;
using zembra::testing::simulatorSettingVariables;
using zembra::win32::windowText;

class ButtonClickTest : public HiddenWindowTest,
                        public ::testing::WithParamInterface<ButtonCall> {};

TEST_P(ButtonClickTest, MakesItsOneCallEachTime) {
    const ButtonCall& expected = GetParam();
    HWND button = control(expected.button);
    ASSERT_TRUE(button);
    click(button);
    EXPECT_EQ(callsText(programmer().calls), callsText({expected.call}));
    click(button);
    EXPECT_EQ(callsText(programmer().calls), callsText({expected.call, expected.call}));
}

INSTANTIATE_TEST_SUITE_P(EachButton, ButtonClickTest,
                         ::testing::ValuesIn(zembra::testing::freshWindowCalls),
                         [](const ::testing::TestParamInfo<ButtonCall>& info) {
                             return std::string(info.param.button);
                         });

using WindowClicksTest = HiddenWindowTest;

// A notification that is not a click, or a click naming a control that is no button, calls
// nothing.
TEST_F(WindowClicksTest, OnlyAButtonsClickCalls) {
    HWND button = form().Button1;
    SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_SETFOCUS),
                 LPARAM(button));
    HWND label = form().Label1;
    SendMessageW(GetParent(label), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(label), BN_CLICKED),
                 LPARAM(label));
    // Button1's id, but another window.
    SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 LPARAM(form().Button2));
    EXPECT_EQ(callsText(programmer().calls), "");
}

// The button's own click (BM_CLICK presses and releases it) takes the focus first: the spin
// edit has brought "300" into range before the command reads it.
TEST_F(WindowClicksTest, ClickTakesTheFocusFromTheSpinEditWhichClampsFirst) {
    tabTo("SpinEdit1");
    backspace(); // the whole text, selected on entering
    type("300");
    SendMessageW(form().Button10, BM_CLICK, 0, 0);
    EXPECT_EQ(focusName(), "Button10");
    EXPECT_EQ(windowText(form().SpinEdit1), "255");
    EXPECT_EQ(callsText(programmer().calls), "QShiftByte_OutIn 255 1 0; ");
}

TEST_F(WindowClicksTest, ReadoutsReplaceTheirLabelsOnly) {
    programmer().getResult = 1;
    programmer().storeValue = true;
    programmer().value = 0x2A;
    programmer().storeCount = true;
    programmer().count = 2;
    programmer().entries = {0x1234, 0xABCDEF};
    click(form().Button5);
    EXPECT_EQ(windowText(form().Label1), "Returned value: 002A");
    EXPECT_EQ(windowText(form().Label3), "");
    click(form().Button13);
    EXPECT_EQ(windowText(form().Label3), "2, 001234, ABCDEF");
    EXPECT_EQ(windowText(form().Label1), "Returned value: 002A");
    EXPECT_EQ(windowText(form().Label2), "Input:");
}

// The window on the real simulator library, loaded afresh for each case: it takes its settings
// from the environment when it is loaded.
class SimulatorReadoutTest : public HiddenWindowTest,
                             public ::testing::WithParamInterface<ReadoutCase> {
protected:
    void TearDown() override {
        HiddenWindowTest::TearDown();
        bound_.binding.reset();
        for (const char* variable : simulatorSettingVariables)
            _putenv((std::string(variable) + "=").c_str());
    }

    zembra::device::LibraryBinding::Result bound_;
};

TEST_P(SimulatorReadoutTest, LabelsShowWhatItAnswers) {
    const ReadoutCase& readout = GetParam();
    for (const char* variable : simulatorSettingVariables)
        _putenv((std::string(variable) + "=").c_str());
    // "X=" would remove the variable; a blank is as empty to the simulator.
    for (const auto& [variable, value] : readout.settings)
        _putenv((variable + "=" + (value.empty() ? " " : value)).c_str());
    bound_ = zembra::device::LibraryBinding::bind(ZEMBRA_SIMULATOR_PATH);
    ASSERT_TRUE(bound_.binding) << bound_.error;
    open(*bound_.binding);
    for (const char* button : readout.clicks)
        click(control(button));
    EXPECT_EQ(windowText(form().Label1), readout.label1);
    EXPECT_EQ(windowText(form().Label3), readout.label3);
}

INSTANTIATE_TEST_SUITE_P(Simulator, SimulatorReadoutTest, ::testing::ValuesIn(readoutCases),
                         [](const ::testing::TestParamInfo<ReadoutCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
