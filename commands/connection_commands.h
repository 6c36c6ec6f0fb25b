#pragma once

#include "device/programmer.h"

// The connection and supply requests. Each makes exactly one call with fixed arguments and
// discards the result: the window shows nothing of them.
namespace zembra::commands {

void openZembra(device::Programmer& programmer);         // QOpenZembra(-1)
void closeZembra(device::Programmer& programmer);        // QCloseZembra()
void setActiveLed(device::Programmer& programmer);       // QSetActiveLED(-1)
void powerOnVdd(device::Programmer& programmer);         // QPoweronVdd(10000)
void powerOffVdd(device::Programmer& programmer);        // QPoweroffVdd()
void checkGoButton(device::Programmer& programmer);      // QCheckGoButton()
void checkSupplyVoltage(device::Programmer& programmer); // QCheckSupplyVoltage()

} // namespace zembra::commands
