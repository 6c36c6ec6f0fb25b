#include "commands/connection_commands.h"

namespace zembra::commands {

namespace {
// The arguments the tool always passes; their meaning belongs to the library.
constexpr std::int32_t anyProgrammer = -1;
constexpr std::int32_t defaultLed = -1;
constexpr std::int32_t vddLevel = 10000;
} // namespace

void openZembra(Programmer& programmer) {
    programmer.QOpenZembra(anyProgrammer);
}
void closeZembra(Programmer& programmer) {
    programmer.QCloseZembra();
}
void setActiveLed(Programmer& programmer) {
    programmer.QSetActiveLED(defaultLed);
}
void powerOnVdd(Programmer& programmer) {
    programmer.QPoweronVdd(vddLevel);
}
void powerOffVdd(Programmer& programmer) {
    programmer.QPoweroffVdd();
}
void checkGoButton(Programmer& programmer) {
    programmer.QCheckGoButton();
}
void checkSupplyVoltage(Programmer& programmer) {
    programmer.QCheckSupplyVoltage();
}

} // namespace zembra::commands
