// How the spin edit's text reads as a number.

#include "window/spin_value.h"

#include <gtest/gtest.h>

#include <climits>

namespace zembra::window {
namespace {

// One row of the tables below: the text typed into the edit and the number expected of it, where
// an empty optional means that it reads as no number and so stays distinct from 0.
struct SpinCase {
    const char* text;
    std::optional<std::int32_t> number;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a case. Bytes outside
// ASCII come out as hexadecimal escapes, so the row "\xd9\xa3" is shown as \xd9\xa3 and not as raw
// bytes.
void PrintTo(const SpinCase& c, std::ostream* out) {
    *out << '"';
    for (const char* at = c.text; *at; ++at) {
        // Without the cast, such a byte would be negative where char is signed and would pass as
        // ASCII.
        if (static_cast<unsigned char>(*at) < 0x80)
            *out << *at;
        else
            *out << "\\x" << std::hex << int(static_cast<unsigned char>(*at)) << std::dec;
    }
    *out << '"';
}

class SpinNumber : public ::testing::TestWithParam<SpinCase> {};

TEST_P(SpinNumber, ReadsTheTextAsA32BitNumberOrNone) {
    EXPECT_EQ(spinNumber(GetParam().text), GetParam().number) << '"' << GetParam().text << '"';
}

constexpr std::nullopt_t none = std::nullopt;

// Leading spaces and one sign are accepted, but nothing may follow the digits. The limits are
// tested on both sides: 2147483647 is read, while 2147483648 gives none instead of wrapping or
// stopping at the limit.
INSTANTIATE_TEST_SUITE_P(
    Decimal, SpinNumber,
    ::testing::Values(SpinCase{"0", 0}, SpinCase{"255", 255}, SpinCase{"300", 300},
                      SpinCase{"-5", -5}, SpinCase{"  +12", 12},
                      SpinCase{"007", 7}, // a leading zero is no octal prefix
                      SpinCase{"2147483647", INT_MAX}, SpinCase{"-2147483648", INT_MIN},
                      SpinCase{"2147483648", none}, SpinCase{"-2147483649", none},
                      SpinCase{"99999999999999999999", none}, SpinCase{"", none},
                      SpinCase{"   ", none}, SpinCase{"+", none}, SpinCase{"-", none},
                      SpinCase{"--5", none}, SpinCase{"- 5", none}, SpinCase{"1 2", none},
                      SpinCase{"12 ", none}, SpinCase{"12a", none}, SpinCase{"1.5", none},
                      SpinCase{"abc", none},
                      // a digit in another script is no digit
                      SpinCase{"\xd9\xa3", none}));

// Up to eight digits are taken as a 32-bit pattern, so $80000000 is INT_MIN and $FFFFFFFF is -1,
// where decimal text of that size gives none. A sign goes before the prefix: -$10 is -16, $-1 is
// none.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, SpinNumber,
    ::testing::Values(SpinCase{"$10", 16}, SpinCase{"x1f", 31}, SpinCase{"X1F", 31},
                      SpinCase{"0x1F", 31}, SpinCase{"0XfF", 255}, SpinCase{"  $ff", 255},
                      SpinCase{"-$10", -16}, SpinCase{"+0x10", 16}, SpinCase{"$1FF", 511},
                      SpinCase{"$7FFFFFFF", INT_MAX}, SpinCase{"$80000000", INT_MIN},
                      SpinCase{"$FFFFFFFF", -1}, SpinCase{"$00000001", 1}, SpinCase{"$", none},
                      SpinCase{"x", none}, SpinCase{"0x", none},
                      SpinCase{"$123456789", none}, // nine digits
                      SpinCase{"$000000001", none}, // nine digits, though the value is small
                      SpinCase{"$1G", none}, SpinCase{"$ 1", none}, SpinCase{"$-1", none},
                      SpinCase{"0x0x1", none}, SpinCase{"$1 ", none}));

TEST(SpinValue, IsTheNumberUnclampedOrTheMinimumForNoNumber) {
    const SpinRange range{0, 255};
    EXPECT_EQ(spinValue("300", range), 300);
    EXPECT_EQ(spinValue("-1", range), -1);
    EXPECT_EQ(spinValue("abc", range), 0);
    // A minimum other than 0 shows that the fallback comes from the range and isn't a fixed zero.
    EXPECT_EQ(spinValue("abc", SpinRange{7, 9}), 7);
}

} // namespace
} // namespace zembra::window
