// A programmer library that misbehaves on purpose, for tests of how its callers survive it:
// QGetPins reads address 0x10, QShiftByte divides by zero, QSetPins executes an illegal
// instruction, QCheckGoButton ends the process with exit status 7, and AGetProgList fills its
// list and then writes ZEMBRA_FAULT_OVERRUN entries (default 1) past the capacity. Every other
// entry point answers 1 and AGet stores 42.

#include "calling_convention.h"
#include "entry_point_export.h"
#include "entry_points.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Kept in memory so that the compiler can't see the faults coming and fold them away.
volatile std::intptr_t faultingAddress = 0x10;
volatile std::int32_t zero = 0;

std::int32_t overrunEntries() {
    const char* text = std::getenv("ZEMBRA_FAULT_OVERRUN");
    if (!text || !*text)
        return 1;
    return static_cast<std::int32_t>(std::strtol(text, nullptr, 10));
}

} // namespace

extern "C" {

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
ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL QShiftByte_OutIn(std::int32_t, std::int32_t, std::int32_t) {
    return 1;
}
ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL QCheckSupplyVoltage() {
    return 1;
}

ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL QGetPins() {
    return *reinterpret_cast<volatile std::int32_t*>(faultingAddress);
}

ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL QShiftByte(std::int32_t data, std::int32_t) {
    return data / zero;
}

ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL QSetPins(std::int32_t) {
    __builtin_trap();
}

ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL QCheckGoButton() {
    std::exit(7);
}

ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL AGet(std::int32_t* value) {
    *value = 42;
    return 1;
}

ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL AGetProgList(std::uint32_t* list, std::int32_t capacity,
                                                    std::int32_t* count) {
    const std::int32_t written = capacity + overrunEntries();
    for (std::int32_t i = 0; i < written; ++i)
        list[i] = 0xF00000u + static_cast<std::uint32_t>(i);
    *count = capacity;
    return 1;
}

} // extern "C"
