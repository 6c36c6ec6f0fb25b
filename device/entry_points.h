#pragma once

#include <cstdint>

// The thirteen entry points of the programmer library, named once. Every argument is 32 bits
// wide and every entry point returns a 32-bit integer.
//
// X(name, parameter list, argument list)
#define ZEMBRA_ENTRY_POINTS(X)                                                                     \
    X(QOpenZembra, (std::int32_t number), (number))                                                \
    X(QCloseZembra, (), ())                                                                        \
    X(QSetActiveLED, (std::int32_t led), (led))                                                    \
    X(QPoweronVdd, (std::int32_t level), (level))                                                  \
    X(QPoweroffVdd, (), ())                                                                        \
    X(QSetPins, (std::int32_t pinStates), (pinStates))                                             \
    X(QGetPins, (), ())                                                                            \
    X(QShiftByte, (std::int32_t data, std::int32_t mode), (data, mode))                            \
    X(QShiftByte_OutIn, (std::int32_t data, std::int32_t mode, std::int32_t input),                \
      (data, mode, input))                                                                         \
    X(QCheckGoButton, (), ())                                                                      \
    X(QCheckSupplyVoltage, (), ())                                                                 \
    X(AGet, (std::int32_t * value), (value))                                                       \
    X(AGetProgList, (std::uint32_t * list, std::int32_t capacity, std::int32_t * count),           \
      (list, capacity, count))

namespace zembra::device {

// The names of all entry points, in the order above.
inline constexpr const char* entryPointNames[] = {
#define ZEMBRA_ENTRY_POINT_NAME(name, parameters, arguments) #name,
    ZEMBRA_ENTRY_POINTS(ZEMBRA_ENTRY_POINT_NAME)
#undef ZEMBRA_ENTRY_POINT_NAME
};

inline constexpr int entryPointCount = sizeof(entryPointNames) / sizeof(entryPointNames[0]);

} // namespace zembra::device
