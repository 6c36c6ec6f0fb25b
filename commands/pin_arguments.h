#pragma once

#include <cstdint>

// How the pin and shift requests derive their arguments from the window's selections and the
// spin value. A selection index is 0-based, -1 when no item is selected.
namespace zembra::commands {

// The pin-state word: four 2-bit fields (D in bits 0-1, C, P, L in 6-7), each the selection
// index plus one, so no selection gives 0. Bits 8 to 31 are always zero.
std::int32_t pinStateWord(std::int32_t dIndex, std::int32_t cIndex, std::int32_t pIndex,
                          std::int32_t lIndex);

// Mode 1 for the first item, mode 3 for every other index, no selection included.
std::int32_t shiftMode(std::int32_t modeIndex);

// The input pin's selection index, passed unchanged (-1 when none is selected).
std::int32_t inputSelector(std::int32_t inputIndex);

// The spin value's low 8 bits.
std::int32_t dataByte(std::int32_t spinValue);

} // namespace zembra::commands
