#pragma once

#include "programmer.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <sstream>
#include <string>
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

inline std::string listCall(Programmer& programmer, std::int32_t capacity) {
    std::vector<std::uint32_t> list(std::size_t(std::max(capacity, 0)) + guardEntries,
                                    untouchedEntry);
    std::int32_t count = untouchedValue;
    const std::int32_t result = programmer.AGetProgList(list.data(), capacity, &count);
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
inline std::string callByLine(Programmer& programmer, const std::string& line) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    std::int32_t a[3] = {};
    for (std::int32_t& argument : a)
        words >> argument;

    if (name == "AGet") {
        std::int32_t value = call_by_line::untouchedValue;
        const std::int32_t result = programmer.AGet(&value);
        return std::to_string(result) + " value " + std::to_string(value);
    }
    if (name == "AGetProgList")
        return call_by_line::listCall(programmer, a[0]);

    std::int32_t result = 0;
    if (name == "QOpenZembra")
        result = programmer.QOpenZembra(a[0]);
    else if (name == "QCloseZembra")
        result = programmer.QCloseZembra();
    else if (name == "QSetActiveLED")
        result = programmer.QSetActiveLED(a[0]);
    else if (name == "QPoweronVdd")
        result = programmer.QPoweronVdd(a[0]);
    else if (name == "QPoweroffVdd")
        result = programmer.QPoweroffVdd();
    else if (name == "QSetPins")
        result = programmer.QSetPins(a[0]);
    else if (name == "QGetPins")
        result = programmer.QGetPins();
    else if (name == "QShiftByte")
        result = programmer.QShiftByte(a[0], a[1]);
    else if (name == "QShiftByte_OutIn")
        result = programmer.QShiftByte_OutIn(a[0], a[1], a[2]);
    else if (name == "QCheckGoButton")
        result = programmer.QCheckGoButton();
    else if (name == "QCheckSupplyVoltage")
        result = programmer.QCheckSupplyVoltage();
    else
        return "unknown entry point";
    return std::to_string(result);
}

} // namespace zembra::testing
