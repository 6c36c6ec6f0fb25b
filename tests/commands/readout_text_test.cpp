/*
 * Checks the text of both readouts as pure functions of their arguments, without a programmer. The
 * tables centre on the edges: padding, values wider than the padding, negative numbers, and a
 * count that differs from the entries held.
 */
#include "commands/readout_text.h"

#include <gtest/gtest.h>

namespace zembra::commands {
namespace {

TEST(ReadoutText, ReturnedValue) {
    struct Case {
        bool stored;
        std::int32_t value;
        const char* text;
    };
    // Four hex digits are a minimum, not a limit: 26 is padded to 001A, 74565 takes five as 12345,
    // and -1 shows its 32 bits as FFFFFFFF. Unstored, the value is ignored.
    const Case cases[] = {
        {true, 26, "Returned value: 001A"},     {true, 74565, "Returned value: 12345"},
        {true, -1, "Returned value: FFFFFFFF"}, {true, 0, "Returned value: 0000"},
        {false, 26, "Returned value: "},        {true, INT32_MIN, "Returned value: 80000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(returnedValueText(c.stored, c.value), c.text) << c.value;
}

TEST(ReadoutText, ProgrammerList) {
    const std::uint32_t entries[6] = {0x1234, 0xABCDEF, 255, 4294967295u, 0x1000000, 6};
    struct Case {
        std::int32_t count;
        int held;
        const char* text;
    };
    // The count prints in decimal and the smaller of count and held limits the entries, so a
    // negative count lists none and INT32_MAX with 2 held lists two.
    const Case cases[] = {
        {0, 6, "0"},
        {-1, 6, "-1"},
        {INT32_MIN, 6, "-2147483648"},
        {2, 6, "2, 001234, ABCDEF"},
        {4, 6, "4, 001234, ABCDEF, 0000FF, FFFFFFFF"},
        {6, 6, "6, 001234, ABCDEF, 0000FF, FFFFFFFF, 1000000, 000006"},
        // More than are held: the count as reported, only the entries held.
        {7, 6, "7, 001234, ABCDEF, 0000FF, FFFFFFFF, 1000000, 000006"},
        {INT32_MAX, 2, "2147483647, 001234, ABCDEF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(programmerListText(c.count, entries, c.held), c.text) << c.count;
}

} // namespace
} // namespace zembra::commands
