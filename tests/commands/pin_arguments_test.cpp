#include "commands/pin_arguments.h"

#include <gtest/gtest.h>

namespace zembra::commands {
namespace {

TEST(PinStateWord, FieldsAreSelectionIndexPlusOne) {
    struct Case {
        std::int32_t d, c, p, l, word;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0x55},  // all high impedance, as at start
        {1, 1, 1, 1, 0xAA},  // all low
        {2, 2, 2, 2, 0xFF},  // all high
        {1, 2, 0, 0, 0x5E},  // D low, C high
        {-1, 0, 0, 0, 0x54}, // D without a selection gives field 0
        {-1, -1, -1, -1, 0}, // nothing selected anywhere
        {0, 0, 0, 2, 0xD5},  // L alone high
    };
    for (const Case& c : cases)
        EXPECT_EQ(pinStateWord(c.d, c.c, c.p, c.l), c.word)
            << c.d << " " << c.c << " " << c.p << " " << c.l;
}

TEST(PinStateWord, NeverSetsBitsAboveEight) {
    for (std::int32_t index : {-2, 3, 100, INT32_MAX, INT32_MIN})
        EXPECT_EQ(pinStateWord(index, index, index, index) & ~0xFF, 0) << index;
}

TEST(ShiftArguments, ModeInputAndDataByte) {
    EXPECT_EQ(shiftMode(0), 1);
    EXPECT_EQ(shiftMode(1), 3);
    EXPECT_EQ(shiftMode(-1), 3);

    for (std::int32_t index : {-1, 0, 1, 2, 3})
        EXPECT_EQ(inputSelector(index), index);

    const std::pair<std::int32_t, std::int32_t> bytes[] = {
        {0, 0}, {255, 255}, {256, 0}, {-1, 255}, {0x12345678, 0x78}, {INT32_MIN, 0}};
    for (const auto& [value, byte] : bytes)
        EXPECT_EQ(dataByte(value), byte) << value;
}

} // namespace
} // namespace zembra::commands
