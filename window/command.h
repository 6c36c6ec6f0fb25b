#pragma once

namespace zembra::window {

// What a button does: one of the thirteen requests, each making exactly one library call.
enum class Command {
    OpenZembra,         // QOpenZembra(-1)
    CloseZembra,        // QCloseZembra()
    SetActiveLed,       // QSetActiveLED(-1)
    PowerOnVdd,         // QPoweronVdd(10000)
    PowerOffVdd,        // QPoweroffVdd()
    SetPins,            // QSetPins(pin-state word of the four pin combo boxes)
    GetPins,            // QGetPins()
    ShiftByte,          // QShiftByte(data byte, shift mode)
    ShiftByteOutIn,     // QShiftByte_OutIn(data byte, shift mode, input selector)
    CheckGoButton,      // QCheckGoButton()
    CheckSupplyVoltage, // QCheckSupplyVoltage()
    ReadReturnedValue,  // AGet, shown in a label
    ReadProgrammerList, // AGetProgList, shown in a label
};

// The name of the library entry point the command calls, e.g. "QSetActiveLED".
const char* entryPointName(Command command);

} // namespace zembra::window
