/*
 * Packs window selections and the spin value into the integers that the pin and shift calls take,
 * without keeping state.
 */
#include "commands/pin_arguments.h"

namespace zembra::commands {

namespace {
// The unsigned sum turns -1 into 0, and the mask keeps larger indexes out of the neighbouring
// field: index 3 wraps to 0, like no selection.
std::int32_t pinField(std::int32_t index, int shift) {
    return std::int32_t(((std::uint32_t(index) + 1u) & 3u) << shift);
}
} // namespace

std::int32_t pinStateWord(std::int32_t dIndex, std::int32_t cIndex, std::int32_t pIndex,
                          std::int32_t lIndex) {
    // Indexes 0, 1, -1, 2 give 1 | 8 | 0 | 192 = 201.
    return pinField(dIndex, 0) | pinField(cIndex, 2) | pinField(pIndex, 4) | pinField(lIndex, 6);
}

std::int32_t shiftMode(std::int32_t modeIndex) {
    return modeIndex == 0 ? 1 : 3;
}

std::int32_t inputSelector(std::int32_t inputIndex) {
    return inputIndex;
}

std::int32_t dataByte(std::int32_t spinValue) {
    return std::int32_t(std::uint32_t(spinValue) & 0xFFu);
}

} // namespace zembra::commands
