#pragma once

#include "device/programmer.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace zembra::testing {

namespace call_by_line {

constexpr std::int32_t untouchedValue = -7;
constexpr std::uint32_t untouchedEntry = 0xEEEEEEEEu;
constexpr std::size_t guardEntries = 2;

inline std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%06" PRIX32, value);
    return text;
}

// The call of an entry point that takes only integers, with the line's first arguments.
template <typename... Integers, std::size_t... positions>
std::string integerCall(device::Programmer& programmer,
                        std::int32_t (device::Programmer::*entryPoint)(Integers...),
                        const std::int32_t* arguments, std::index_sequence<positions...>) {
    return std::to_string((programmer.*entryPoint)(arguments[positions]...));
}

template <typename... Integers>
std::string call(device::Programmer& programmer,
                 std::int32_t (device::Programmer::*entryPoint)(Integers...),
                 const std::int32_t* arguments) {
    return integerCall(programmer, entryPoint, arguments, std::index_sequence_for<Integers...>());
}

// AGet.
inline std::string call(device::Programmer& programmer,
                        std::int32_t (device::Programmer::*entryPoint)(std::int32_t*),
                        const std::int32_t*) {
    std::int32_t value = untouchedValue;
    const std::int32_t result = (programmer.*entryPoint)(&value);
    return std::to_string(result) + " value " + std::to_string(value);
}

// AGetProgList, with the capacity the line gives.
inline std::string call(device::Programmer& programmer,
                        std::int32_t (device::Programmer::*entryPoint)(std::uint32_t*, std::int32_t,
                                                                       std::int32_t*),
                        const std::int32_t* arguments) {
    const std::int32_t capacity = arguments[0];
    std::vector<std::uint32_t> list(std::size_t(std::max(capacity, 0)) + guardEntries,
                                    untouchedEntry);
    std::int32_t count = untouchedValue;
    const std::int32_t result = (programmer.*entryPoint)(list.data(), capacity, &count);
    std::string text = std::to_string(result) + " count " + std::to_string(count) + " list";
    const std::size_t held = list.size() - guardEntries;
    for (std::size_t i = 0; i < std::min<std::size_t>(held, 8); ++i)
        text += ' ' + hex(list[i]);
    text += " guard";
    for (std::size_t i = held; i < list.size(); ++i)
        text += ' ' + hex(list[i]);
    return text;
}

} // namespace call_by_line

// Makes the call written as a line, the entry point's name and its arguments ("QSetPins 85",
// "AGet", "AGetProgList 6"), and tells what the caller sees afterwards:
//   1                                          the result
//   1 value 26                                 AGet: the value, set to -7 before the call
//   1 count 2 list ... guard G G               AGetProgList
// The list shows the first 8 entries at most, the guard the 2 entries just past the capacity;
// the count is set to -7 and every entry to EEEEEEEE before the call.
inline std::string callByLine(device::Programmer& programmer, const std::string& line) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    std::int32_t a[3] = {};
    for (std::int32_t& argument : a)
        words >> argument;

#define ZEMBRA_CALL_BY_NAME(entryPoint, parameters, arguments)                                     \
    if (name == #entryPoint)                                                                       \
        return call_by_line::call(programmer, &device::Programmer::entryPoint, a);
    ZEMBRA_ENTRY_POINTS(ZEMBRA_CALL_BY_NAME)
#undef ZEMBRA_CALL_BY_NAME
    return "unknown entry point";
}

} // namespace zembra::testing
