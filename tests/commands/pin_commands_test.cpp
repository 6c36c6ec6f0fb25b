/*
 * Checks how the pin and shift commands turn their settings into library arguments, by comparing
 * the whole list of recorded calls, in order, once all have been made.
 */
#include "commands/pin_commands.h"
#include "tests/support/recording_programmer.h"

#include <gtest/gtest.h>

namespace zembra::commands {
namespace {

using testing::Call;
using testing::RecordingProgrammer;

TEST(PinCommands, EachMakesOneCallWithItsDerivedArguments) {
    RecordingProgrammer programmer;
    setPins(programmer, {0, 0, 0, 0});
    // 85 is 01010101 in binary, a 01 for each of the four zeros; -1 in the first place clears the
    // lowest pair, which gives 84.
    setPins(programmer, {-1, 0, 0, 0});
    getPins(programmer);
    shiftByte(programmer, {0, 0});
    // Data keeps its low byte: 300 - 256 = 44, and -1 below becomes 255.
    shiftByte(programmer, {300, -1});
    shiftByteOutIn(programmer, {0, 0, 0});
    shiftByteOutIn(programmer, {-1, 1, -1});
    shiftByteOutIn(programmer, {255, 0, 3});
    EXPECT_EQ(programmer.calls, (std::vector<Call>{
                                    {"QSetPins", {85}},
                                    {"QSetPins", {84}},
                                    {"QGetPins", {}},
                                    {"QShiftByte", {0, 1}},
                                    {"QShiftByte", {44, 3}},
                                    {"QShiftByte_OutIn", {0, 1, 0}},
                                    {"QShiftByte_OutIn", {255, 3, -1}},
                                    {"QShiftByte_OutIn", {255, 1, 3}},
                                }));
}

} // namespace
} // namespace zembra::commands
