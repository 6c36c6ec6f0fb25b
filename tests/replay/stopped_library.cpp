// A programmer library during whose QGetPins the process is stopped, as when a call hangs and the
// user stops the replay: on POSIX by SIGTERM; on Windows by Ctrl-C at the console, which the
// system delivers as a thread of the process started at kernelbase's CtrlRoutine, as this
// library starts it, while the call hangs. Every other entry point answers 1 and stores
// nothing.

#include "device/calling_convention.h"
#include "device/entry_point_export.h"
#include "device/entry_points.h"

#include <csignal>
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#endif

extern "C" {

ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL QGetPins() {
#ifdef _WIN32
    const auto interrupt = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernelbase.dll"), "CtrlRoutine")));
    if (interrupt)
        CloseHandle(
            CreateThread(nullptr, 0, interrupt, reinterpret_cast<void*>(CTRL_C_EVENT), 0, nullptr));
    Sleep(INFINITE);
#else
    std::raise(SIGTERM);
#endif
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
