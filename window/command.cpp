/*
 * Maps each command to the exact spelling of its library entry point.
 */
#include "command.h"

namespace zembra::window {

const char* entryPointName(Command command) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a command added without a name.
    switch (command) {
    case Command::OpenZembra:
        return "QOpenZembra";
    case Command::CloseZembra:
        return "QCloseZembra";
    case Command::SetActiveLed:
        return "QSetActiveLED";
    case Command::PowerOnVdd:
        return "QPoweronVdd";
    case Command::PowerOffVdd:
        return "QPoweroffVdd";
    case Command::SetPins:
        return "QSetPins";
    case Command::GetPins:
        return "QGetPins";
    case Command::ShiftByte:
        return "QShiftByte";
    case Command::ShiftByteOutIn:
        return "QShiftByte_OutIn";
    case Command::CheckGoButton:
        return "QCheckGoButton";
    case Command::CheckSupplyVoltage:
        return "QCheckSupplyVoltage";
    case Command::ReadReturnedValue:
        return "AGet";
    case Command::ReadProgrammerList:
        return "AGetProgList";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; callers still get a
    // valid string, not null.
    return "";
}

} // namespace zembra::window
