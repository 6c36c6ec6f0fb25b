#pragma once

#include "device/programmer.h"

// The connection and supply requests. Each makes exactly one call with fixed arguments and
// discards the result: the window shows nothing of them.
namespace zembra::commands {

void openZembra(Programmer& programmer);         // QOpenZembra(-1)
void closeZembra(Programmer& programmer);        // QCloseZembra()
void setActiveLed(Programmer& programmer);       // QSetActiveLED(-1)
void powerOnVdd(Programmer& programmer);         // QPoweronVdd(10000)
void powerOffVdd(Programmer& programmer);        // QPoweroffVdd()
void checkGoButton(Programmer& programmer);      // QCheckGoButton()
void checkSupplyVoltage(Programmer& programmer); // QCheckSupplyVoltage()

} // namespace zembra::commands
