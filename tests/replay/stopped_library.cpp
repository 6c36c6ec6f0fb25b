// A programmer library during whose QGetPins the process is stopped by SIGTERM, as when a call
// hangs and the user stops the replay. Every other entry point answers 1 and stores nothing.

#include "device/calling_convention.h"
#include "device/entry_point_export.h"
#include "device/entry_points.h"

#include <csignal>
#include <cstdint>

extern "C" {

ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL QGetPins() {
    std::raise(SIGTERM);
    return 1;
}
ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL QOpenZembra(std::int32_t) {
    return 1;
}
ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL QCloseZembra() {
    return 1;
}
ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL QSetActiveLED(std::int32_t) {
    return 1;
}
ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL QPoweronVdd(std::int32_t) {
    return 1;
}
ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL QPoweroffVdd() {
    return 1;
}
ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL QSetPins(std::int32_t) {
    return 1;
}
ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL QShiftByte(std::int32_t, std::int32_t) {
    return 1;
}
ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL QShiftByte_OutIn(std::int32_t, std::int32_t, std::int32_t) {
    return 1;
}
ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL QCheckGoButton() {
    return 1;
}
ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL QCheckSupplyVoltage() {
    return 1;
}
ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL AGet(std::int32_t*) {
    return 1;
}
ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL AGetProgList(std::uint32_t*, std::int32_t, std::int32_t*) {
    return 1;
}

} // extern "C"
