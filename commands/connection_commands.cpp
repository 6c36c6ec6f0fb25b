/*
 * Forwards each request to one entry point of the programmer passed in, filling in the constants
 * below where an argument is needed. No state is kept here, so the order of calls, and what a
 * failed one means for the next, is left to the caller.
 */
#include "commands/connection_commands.h"

namespace zembra::commands {

namespace {
// The arguments the tool always passes; their meaning belongs to the library.
constexpr std::int32_t anyProgrammer = -1;
constexpr std::int32_t defaultLed = -1;
constexpr std::int32_t vddLevel = 10000;
} // namespace

void openZembra(device::Programmer& programmer) {
    programmer.QOpenZembra(anyProgrammer);
}
void closeZembra(device::Programmer& programmer) {
    programmer.QCloseZembra();
}
void setActiveLed(device::Programmer& programmer) {
    programmer.QSetActiveLED(defaultLed);
}
void powerOnVdd(device::Programmer& programmer) {
    programmer.QPoweronVdd(vddLevel);
}
void powerOffVdd(device::Programmer& programmer) {
    programmer.QPoweroffVdd();
}
void checkGoButton(device::Programmer& programmer) {
    programmer.QCheckGoButton();
}
void checkSupplyVoltage(device::Programmer& programmer) {
    programmer.QCheckSupplyVoltage();
}

} // namespace zembra::commands
