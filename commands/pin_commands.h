#pragma once

#include "device/programmer.h"

// The pin and shift requests. Each takes the window's values it needs by name, makes exactly one
// call and discards the result. A selection index is 0-based, -1 when no item is selected.
namespace zembra::commands {

// The selection indexes of the four pin combo boxes.
struct PinSelections {
    std::int32_t d;
    std::int32_t c;
    std::int32_t p;
    std::int32_t l;
};

// What a shift reads: the spin value and the shift mode's selection index.
struct ShiftInputs {
    std::int32_t spinValue;
    std::int32_t modeIndex;
};

// What a shift out and in reads: those and the input pin's selection index.
struct ShiftOutInInputs {
    std::int32_t spinValue;
    std::int32_t modeIndex;
    std::int32_t inputIndex;
};

void setPins(device::Programmer& programmer, const PinSelections& pins);  // QSetPins(word)
void getPins(device::Programmer& programmer);                             // QGetPins()
void shiftByte(device::Programmer& programmer, const ShiftInputs& shift); // QShiftByte
void shiftByteOutIn(device::Programmer& programmer,
                    const ShiftOutInInputs& shift); // QShiftByte_OutIn

} // namespace zembra::commands
