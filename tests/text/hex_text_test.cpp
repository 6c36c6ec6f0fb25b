/*
 * Checks the hex helpers both ways: numbers written as padded uppercase text, and single
 * characters read back as digit values.
 */
#include "text/hex_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zembra::text {
namespace {

TEST(HexText, WritesUppercaseDigitsPaddedToTheWidth) {
    // minWidth is a lower bound: 0xABCDEF at width 2 keeps its six digits.
    const struct {
        std::uint32_t value;
        int minWidth;
        const char* text;
    } cases[] = {
        {0, 1, "0"},
        {0, 6, "000000"},
        {0x1234, 6, "001234"},
        {0xF, 0, "F"},
        {0xABCDEF, 2, "ABCDEF"},
        {0xABCDEF12u, 6, "ABCDEF12"},
        {0x80000000u, 6, "80000000"},
        {0xFFFFFFFFu, 0, "FFFFFFFF"},
        {0xA, 8, "0000000A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hexText(c.value, c.minWidth), c.text) << c.value << " width " << c.minWidth;
}

TEST(HexDigitValue, ReadsBothCasesAndNothingElse) {
    const std::string digits = "0123456789abcdefABCDEF";
    const int values[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                          11, 12, 13, 14, 15, 10, 11, 12, 13, 14, 15};
    for (std::size_t i = 0; i < digits.size(); ++i)
        EXPECT_EQ(hexDigitValue(digits[i]), values[i]) << digits[i];
    // These include the neighbours of the digit ranges, such as '/' and ':' around 0 to 9. The
    // length 11 keeps the final NUL in the string.
    for (const char c : std::string("/:@`gGxX -\0", 11))
        EXPECT_EQ(hexDigitValue(c), std::nullopt) << int(c);
}

} // namespace
} // namespace zembra::text
