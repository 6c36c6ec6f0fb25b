/*
 * Turns the texts of the simulator's variables into settings. Each text goes through apply() with
 * a parser of its own, which gives back either a complete value or nothing, so a list with one bad
 * item is dropped whole and the default stays. Problems are collected as text rather than reported
 * here, and one malformed variable does not keep the others from being read.
 */
#include "simulator/simulator_settings.h"

#include "text/hex_text.h"
#include "text/one_line_text.h"

#include <limits>

namespace zembra::simulator {

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    // Text of blanks and tabs alone ends here; going on would call substr with npos as its start,
    // which throws.
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// One serial: hexadecimal digits, possibly with leading zeros, whose value fits 32 bits.
std::optional<std::uint32_t> parsedSerial(const std::string& text) {
    // Without this an empty text would pass the loop and count as serial 0.
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        const auto digit = text::hexDigitValue(c);
        if (!digit)
            return std::nullopt;
        value = value * 16 + std::uint64_t(*digit);
        // Checked after each digit, so value is below 2^32 before the next multiplication and
        // cannot overflow 64 bits. "00000001A" gives 26, while "100000000" reaches 4294967296 and
        // is refused.
        if (value > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
    }
    return std::uint32_t(value);
}

// An empty list means no programmer is attached; an empty item between commas is malformed.
std::optional<std::vector<std::uint32_t>> parsedSerials(const std::string& text) {
    std::vector<std::uint32_t> serials;
    // Has to come before the loop, which would take the empty text for one empty item and refuse
    // it.
    if (trimmed(text).empty())
        return serials;
    std::string::size_type start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        // At the last item comma is npos, and the huge count that results makes substr run to the
        // end of the text. "1A, 2b" gives 26 and then 43.
        const auto serial = parsedSerial(trimmed(text.substr(start, comma - start)));
        if (!serial)
            return std::nullopt;
        serials.push_back(*serial);
        if (comma == std::string::npos)
            return serials;
        start = comma + 1;
    }
}

// Matches the text exactly, without trimming: " 1" and "true" are malformed.
std::optional<bool> parsedGoButton(const std::string& text) {
    if (text == "1")
        return true;
    if (text == "0")
        return false;
    return std::nullopt;
}

// A decimal number from 0 that fits 32 bits.
std::optional<std::int32_t> parsedDecimal(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        // Refuses signs and blanks too, so "-5" and " 5" are malformed unless the caller has
        // trimmed the blank.
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested at each digit, which keeps the 64-bit value from overflowing however long the
        // text is: 2147483647 is accepted, 2147483648 is not.
        if (value > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
    }
    return std::int32_t(value);
}

// The position of the entry point named text in device::entryPointNames.
std::optional<std::size_t> entryPointIndex(const std::string& text) {
    for (std::size_t i = 0; i < std::size_t(device::entryPointCount); ++i)
        if (text == device::entryPointNames[i])
            return i;
    return std::nullopt;
}

// The items of a comma-separated list, each trimmed; none when an item is empty.
std::optional<std::vector<std::string>> listItems(const std::string& text) {
    std::vector<std::string> items;
    std::string::size_type start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        items.push_back(trimmed(text.substr(start, comma - start)));
        // An empty text yields one empty item and so none, which makes a hang or delay variable
        // that is set but empty malformed, unlike an empty list of programmers.
        if (items.back().empty())
            return std::nullopt;
        if (comma == std::string::npos)
            return items;
        start = comma + 1;
    }
}

// Naming an entry point twice does no harm, as its flag is just set again; an unknown name refuses
// the list.
std::optional<std::array<bool, device::entryPointCount>> parsedHangs(const std::string& text) {
    std::array<bool, device::entryPointCount> hangs{};
    const auto items = listItems(text);
    if (!items)
        return std::nullopt;
    for (const std::string& item : *items) {
        const auto index = entryPointIndex(item);
        if (!index)
            return std::nullopt;
        hangs[*index] = true;
    }
    return hangs;
}

// Reads items of the form NAME:MILLISECONDS, with blanks allowed around both parts: "QGetPins:
// 250, AGet:10" sets two delays and leaves the others 0. If a name comes twice, the later delay
// holds.
std::optional<std::array<std::int64_t, device::entryPointCount>>
parsedDelays(const std::string& text) {
    std::array<std::int64_t, device::entryPointCount> delays{};
    const auto items = listItems(text);
    if (!items)
        return std::nullopt;
    for (const std::string& item : *items) {
        // Splits at the first colon; a second one lands in the number and makes parsedDecimal
        // refuse it.
        const auto colon = item.find(':');
        if (colon == std::string::npos)
            return std::nullopt;
        const auto index = entryPointIndex(trimmed(item.substr(0, colon)));
        const auto milliseconds = parsedDecimal(trimmed(item.substr(colon + 1)));
        // Both results are tested before milliseconds is read. A delay equal to
        // longestDelayMilliseconds is still accepted.
        if (!index || !milliseconds || *milliseconds > longestDelayMilliseconds)
            return std::nullopt;
        delays[*index] = *milliseconds;
    }
    return delays;
}

// Stores the parsed value of a variable that is set, or notes the problem and keeps the default.
// The value is quoted escaped, so that the note stays one line whatever the value holds.
template <typename Value, typename Parser>
void apply(const char* variable, const std::optional<std::string>& text, Parser parse,
           Value& setting, std::vector<std::string>& problems) {
    // Unset differs from set but empty: an empty text goes to the parser, which decides whether it
    // means something.
    if (!text)
        return;
    // Tests whether there is a value, not what it is: "0" for the go button parses to false, which
    // is present and is stored.
    if (const auto value = parse(*text))
        setting = *value;
    else
        problems.push_back(std::string("zembra simulator: ignoring the malformed ") + variable +
                           "=\"" + text::oneLineText(*text) + "\"; using the default");
}

} // namespace

// The order of the calls is the order of the problems in the result.
ParsedSettings parseSimulatorSettings(const SettingValues& values) {
    ParsedSettings parsed;
    apply(programmersVariable, values.programmers, parsedSerials, parsed.settings.programmers,
          parsed.problems);
    apply(goButtonVariable, values.goButton, parsedGoButton, parsed.settings.goButtonHeld,
          parsed.problems);
    apply(supplyVariable, values.supplyMillivolts, parsedDecimal, parsed.settings.supplyMillivolts,
          parsed.problems);
    apply(hangVariable, values.hangs, parsedHangs, parsed.settings.hangs, parsed.problems);
    apply(delayVariable, values.delays, parsedDelays, parsed.settings.delayMilliseconds,
          parsed.problems);
    return parsed;
}

} // namespace zembra::simulator
