// The spin edit's typing, stepping and leaving rules.

#include "window/spin_edit_rules.h"

#include <gtest/gtest.h>

namespace zembra::window {
namespace {

// The range used by the stepping and leaving cases below, both ends included.
const SpinRange byte{0, 255};

// The second argument is the separator in force. Once it is a comma, the period is refused like
// other punctuation.
TEST(SpinTyping, TakesDigitsSignsAndTheLocalesSeparatorOnly) {
    for (char c : std::string("0123456789+-."))
        EXPECT_TRUE(spinAcceptsTyped(char32_t(c), U'.')) << c;
    for (char c : std::string("aZ$x ,/:;=e*"))
        EXPECT_FALSE(spinAcceptsTyped(char32_t(c), U'.')) << c;
    // The separator is the locale's, not always ".".
    EXPECT_TRUE(spinAcceptsTyped(U',', U','));
    EXPECT_FALSE(spinAcceptsTyped(U'.', U','));
    EXPECT_TRUE(spinAcceptsTyped(U'\u066B', U'\u066B')); // Arabic decimal separator
    // Digits of other scripts are refused.
    EXPECT_FALSE(spinAcceptsTyped(U'\u0663', U'.'));
    EXPECT_FALSE(spinAcceptsTyped(U'\uFF11', U'.'));
}

struct StepCase {
    const char* text;
    int steps;
    const char* stepped;
};

// GoogleTest calls this to describe a failing case; without it the struct would be printed as raw
// bytes.
void PrintTo(const StepCase& c, std::ostream* out) {
    *out << '"' << c.text << "\" by " << c.steps;
}

class SpinStepping : public ::testing::TestWithParam<StepCase> {};

// The step is added before the result is brought into range: "300" by -1 is 299 and then 255,
// where clamping first would give 254. The sum must not wrap at 32 bits, or 2147483647 by 1 would
// turn negative and end at 0.
TEST_P(SpinStepping, StepsFromTheValueIntoTheRangeInDecimal) {
    EXPECT_EQ(spinStepped(GetParam().text, GetParam().steps, byte), GetParam().stepped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpinStepping,
    ::testing::Values(StepCase{"0", 1, "1"}, StepCase{"0", -1, "0"}, StepCase{"255", 1, "255"},
                      StepCase{"254", 1, "255"}, StepCase{"$10", 1, "17"}, // rewritten in decimal
                      StepCase{"abc", 1, "1"}, StepCase{"abc", -1, "0"},   // no number reads 0
                      StepCase{"300", -1, "255"}, StepCase{"-7", 1, "0"},  // out of range
                      StepCase{"2147483647", 1, "255"},                    // no overflow
                      StepCase{"-2147483648", -1, "0"}, StepCase{" +5", -1, "4"}));

struct LeaveCase {
    const char* text;
    // Empty means the text stays as typed, which differs from a replacement that happens to be an
    // empty string.
    std::optional<std::string> replaced;
};

void PrintTo(const LeaveCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class SpinLeaving : public ::testing::TestWithParam<LeaveCase> {};

// A number is rewritten just when it lies outside the range: "$100" is 256 and becomes "255" in
// decimal, while "$10" is 16 and keeps its hexadecimal form. Text that is not a whole number is
// left alone, though stepping reads "abc" as 0.
TEST_P(SpinLeaving, BringsANumberIntoRangeAndLeavesTheRest) {
    EXPECT_EQ(spinTextOnLeaving(GetParam().text, byte), GetParam().replaced);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpinLeaving,
    ::testing::Values(LeaveCase{"300", "255"}, LeaveCase{"-1", "0"}, LeaveCase{"$100", "255"},
                      LeaveCase{"-$1", "0"}, LeaveCase{"2147483647", "255"},
                      LeaveCase{"255", std::nullopt}, LeaveCase{"0", std::nullopt},
                      LeaveCase{"$10", std::nullopt}, // in range: kept as is
                      LeaveCase{"abc", std::nullopt}, LeaveCase{"", std::nullopt},
                      LeaveCase{"1.5", std::nullopt}));

} // namespace
} // namespace zembra::window
