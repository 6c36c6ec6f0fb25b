#pragma once

#include "programmer.h"

// The pin and shift requests. Each reads the selections it is given, makes exactly one call and
// discards the result.
namespace zembra::commands {

// The selection indexes of the four pin combo boxes.
struct PinSelections {
    std::int32_t d;
    std::int32_t c;
    std::int32_t p;
    std::int32_t l;
};

void setPins(Programmer& programmer, const PinSelections& pins); // QSetPins(word)
void getPins(Programmer& programmer);                            // QGetPins()
void shiftByte(Programmer& programmer, std::int32_t spinValue, std::int32_t modeIndex);
void shiftByteOutIn(Programmer& programmer, std::int32_t spinValue, std::int32_t modeIndex,
                    std::int32_t inputIndex);

} // namespace zembra::commands
