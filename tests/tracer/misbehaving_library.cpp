// A programmer library that breaks the rules of storing: AGet says it stored a value and did
// not, and AGetProgList, depending on the capacity it is given, stores a count above the
// capacity (2), an entry but no count (3), or a count whose second entry it leaves out (4). The
// other entry points give back results made from their arguments, beyond 0 and 1; QCheckGoButton
// takes 20 ms. Given 99, QSetActiveLED writes to address 16 and QPoweronVdd ends the process with
// status 3.

#include "calling_convention.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

#define ZEMBRA_EXPORT extern "C" __attribute__((visibility("default"))) std::int32_t ZEMBRA_CALL

ZEMBRA_EXPORT QOpenZembra(std::int32_t number) {
    return number * 3;
}
ZEMBRA_EXPORT QCloseZembra() {
    return 11;
}
ZEMBRA_EXPORT QSetActiveLED(std::int32_t led) {
    static std::int32_t* volatile nowhere = nullptr;
    if (led == 99)
        nowhere[4] = led;
    return -led;
}
ZEMBRA_EXPORT QPoweronVdd(std::int32_t level) {
    if (level == 99)
        std::exit(3);
    return level + 2000;
}
ZEMBRA_EXPORT QPoweroffVdd() {
    return 12;
}
ZEMBRA_EXPORT QSetPins(std::int32_t pinStates) {
    return pinStates ^ 0xFF;
}
ZEMBRA_EXPORT QGetPins() {
    return 13;
}
ZEMBRA_EXPORT QShiftByte(std::int32_t data, std::int32_t mode) {
    return data * 100 + mode;
}
ZEMBRA_EXPORT QShiftByte_OutIn(std::int32_t data, std::int32_t mode, std::int32_t input) {
    return data * 10000 + mode * 100 + input;
}
ZEMBRA_EXPORT QCheckGoButton() {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return 14;
}
ZEMBRA_EXPORT QCheckSupplyVoltage() {
    return -123456;
}

ZEMBRA_EXPORT AGet(std::int32_t*) {
    return 1;
}

ZEMBRA_EXPORT AGetProgList(std::uint32_t* list, std::int32_t capacity, std::int32_t* count) {
    switch (capacity) {
    case 2:
        *count = 5;
        list[0] = 0xA;
        list[1] = 0xB;
        return 1;
    case 3:
        list[0] = 0xA;
        return 1;
    case 4:
        *count = 3;
        list[0] = 0xA;
        list[2] = 0xC;
        list[3] = 0xD; // past the count, within the capacity
        return 1;
    default:
        *count = 1;
        if (capacity >= 1)
            list[0] = 0xA;
        return 7;
    }
}
