/*
 * Converts the window's raw selections through the pin_arguments functions and hands the results
 * straight to the programmer, so callers pass indexes and never encoded words.
 */
#include "commands/pin_commands.h"

#include "commands/pin_arguments.h"

namespace zembra::commands {

void setPins(device::Programmer& programmer, const PinSelections& pins) {
    programmer.QSetPins(pinStateWord(pins.d, pins.c, pins.p, pins.l));
}

void getPins(device::Programmer& programmer) {
    programmer.QGetPins();
}

void shiftByte(device::Programmer& programmer, const ShiftInputs& shift) {
    programmer.QShiftByte(dataByte(shift.spinValue), shiftMode(shift.modeIndex));
}

// Spin value 300, mode index 1 and no input selected become the arguments 44, 3, -1.
void shiftByteOutIn(device::Programmer& programmer, const ShiftOutInInputs& shift) {
    programmer.QShiftByte_OutIn(dataByte(shift.spinValue), shiftMode(shift.modeIndex),
                                inputSelector(shift.inputIndex));
}

} // namespace zembra::commands
