#pragma once

#include "trace_line/call_answer.h"
#include "trace_line/entry_point.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zembra::trace_line {

// The tracer's lines, each written whole:
//   CALL ...                              before a call is forwarded
//   CALL -> RESULT[ STORED] DURATIONus    once it has returned
//   CALL -> did not return                for a call left without returning (a fault the program
//                                         caught, an exception, an exit inside it), written at
//                                         the next call of its thread or at the end of the process
//   CALL -> not forwarded                 alone, when no target library is bound
//   CALL -> tried to end the process (exit 3)
//                                         when the target called a function that ends the
//                                         process, before that is stopped or goes on
// CALL is zembra::device::callText: the same as a line of the simulator's trace. So a forwarded
// call leaves "CALL ..." and then one of the two lines that tell how it ended, and a call that
// hangs and is killed leaves "CALL ..." as its process's last line.
//
// The writers below write into any Out that takes std::string_view, char and std::int64_t with
// <<: the replay's buffered output as well as TextOut, so both write the same text.

inline constexpr std::string_view answerSeparator = " -> ";
// What follows CALL in the line written before the call is forwarded.
inline constexpr std::string_view startedEnding = " ...";
inline constexpr std::string_view unreturnedEnding = " -> did not return";
inline constexpr std::string_view notForwardedEnding = " -> not forwarded";
// What follows CALL when the target tried to end the process: then the function and its status,
// "exit 3", and ")".
inline constexpr std::string_view endAttemptStart = " -> tried to end the process (";
// AGetProgList's STORED when the list was too large to receive and so was not examined.
inline constexpr std::string_view uncheckedListText = " unchecked";
// The unit that ends a call's duration, "12us".
inline constexpr std::string_view durationUnit = "us";

// Appends to a std::string, as an Out of the writers below.
class TextOut {
public:
    explicit TextOut(std::string& text) : text_(text) {}
    TextOut& operator<<(std::string_view text) {
        text_.append(text);
        return *this;
    }
    TextOut& operator<<(char c) {
        text_ += c;
        return *this;
    }
    TextOut& operator<<(std::int64_t number) {
        text_ += std::to_string(number);
        return *this;
    }
    TextOut& operator<<(std::int32_t number) { return *this << std::int64_t(number); }

private:
    std::string& text_;
};

// An entry of AGetProgList: uppercase hexadecimal of at least 6 digits, as text::hexText(v, 6).
template <typename Out> void writeEntry(Out& out, std::uint32_t value) {
    char digits[8];
    int used = 0;
    do {
        digits[7 - used++] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    while (used < 6)
        digits[7 - used++] = '0';
    out << std::string_view(digits + 8 - used, std::size_t(used));
}

// A stored integer in decimal, or "none" when nothing was stored.
template <typename Out> void writeStored(Out& out, std::optional<std::int32_t> value) {
    if (value)
        out << std::int64_t(*value);
    else
        out << std::string_view("none");
}

// AGet's STORED: " value 26", or " value none" when nothing was stored.
template <typename Out> void writeValueText(Out& out, std::optional<std::int32_t> value) {
    out << std::string_view(" value ");
    writeStored(out, value);
}

// AGetProgList's STORED: " count 2 entries 001234 ABCDEF" with the entries held, each "none"
// when not stored; " count 0" when none is held; " count none" when no count was stored.
// Followed by " overrun 3" when the target wrote entries past the capacity.
template <typename Out>
void writeListText(Out& out, std::optional<std::int32_t> count,
                   const std::vector<std::optional<std::uint32_t>>& held, int entriesPastCapacity) {
    out << std::string_view(" count ");
    writeStored(out, count);
    if (!held.empty())
        out << std::string_view(" entries");
    for (const auto& entry : held) {
        out << ' ';
        if (entry)
            writeEntry(out, *entry);
        else
            out << std::string_view("none");
    }
    if (entriesPastCapacity > 0)
        out << std::string_view(" overrun ") << std::int64_t(entriesPastCapacity);
}

// What the call of the entry point stored (" value 85", " count 2 entries 001234 ABCDEF");
// nothing for the entry points that store nothing.
template <typename Out>
void writeStoredText(Out& out, EntryPoint entryPoint, const CallAnswer& answer) {
    if (entryPoint == AGetCall)
        writeValueText(out, answer.value);
    else if (entryPoint == AGetProgListCall)
        writeListText(out, answer.count, answer.entries, answer.overrun);
}

// The call, "QShiftByte 165 3": the entry point's name and its integer arguments.
template <typename Out>
void writeCall(Out& out, EntryPoint entryPoint, const std::vector<std::int32_t>& arguments) {
    out << entryPointName(entryPoint);
    for (const std::int32_t argument : arguments)
        out << ' ' << std::int64_t(argument);
}

// " -> RESULT[ STORED] DURATIONus", the ending of a returned call's line.
template <typename Out>
void writeReturnedEnding(Out& out, EntryPoint entryPoint, const CallAnswer& answer,
                         std::int64_t microseconds) {
    out << answerSeparator << std::int64_t(answer.result);
    writeStoredText(out, entryPoint, answer);
    out << ' ' << microseconds << durationUnit;
}

// The same texts, made as strings.
std::string valueText(std::optional<std::int32_t> value);
std::string listText(std::optional<std::int32_t> count,
                     const std::vector<std::optional<std::uint32_t>>& held,
                     int entriesPastCapacity);
std::string storedText(EntryPoint entryPoint, const CallAnswer& answer);

// The ending of a forwarded call's line, " -> RESULT[ STORED] DURATIONus", STORED given as text.
std::string forwardedEnding(std::int32_t result, const std::string& stored,
                            std::int64_t microseconds);

// A forwarded call's whole line: CALL and its ending.
std::string forwardedLine(const std::string& call, std::int32_t result, const std::string& stored,
                          std::int64_t microseconds);

} // namespace zembra::trace_line
