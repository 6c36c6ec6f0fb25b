#include "pin_commands.h"

#include "pin_arguments.h"

namespace zembra::commands {

void setPins(Programmer& programmer, const PinSelections& pins) {
    programmer.QSetPins(pinStateWord(pins.d, pins.c, pins.p, pins.l));
}

void getPins(Programmer& programmer) {
    programmer.QGetPins();
}

void shiftByte(Programmer& programmer, std::int32_t spinValue, std::int32_t modeIndex) {
    programmer.QShiftByte(dataByte(spinValue), shiftMode(modeIndex));
}

void shiftByteOutIn(Programmer& programmer, std::int32_t spinValue, std::int32_t modeIndex,
                    std::int32_t inputIndex) {
    programmer.QShiftByte_OutIn(dataByte(spinValue), shiftMode(modeIndex),
                                inputSelector(inputIndex));
}

} // namespace zembra::commands
