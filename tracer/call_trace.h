#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zembra::tracer {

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
// CALL is zembra::callText: the same as a line of the simulator's trace. So a forwarded call
// leaves "CALL ..." and then one of the two lines that tell how it ended, and a call that hangs
// and is killed leaves "CALL ..." as its process's last line.

// AGet's STORED: " value 26", or " value none" when nothing was stored.
std::string valueText(std::optional<std::int32_t> value);

// AGetProgList's STORED: " count 2 entries 001234 ABCDEF" with the entries held in uppercase
// hexadecimal of at least 6 digits, each "none" when not stored; " count 0" when none is held;
// " count none" when no count was stored. Followed by " overrun 3" when the target wrote
// entries past the capacity.
std::string listText(std::optional<std::int32_t> count,
                     const std::vector<std::optional<std::uint32_t>>& held,
                     int entriesPastCapacity);

// AGetProgList's STORED when the list was too large to receive and so was not examined.
inline constexpr const char* uncheckedListText = " unchecked";

// The ending of a forwarded call's line, " -> RESULT[ STORED] DURATIONus", and of one that was not.
std::string forwardedEnding(std::int32_t result, const std::string& stored,
                            std::int64_t microseconds);
inline constexpr const char* notForwardedEnding = " -> not forwarded";
// What follows CALL in the line written before the call is forwarded.
inline constexpr const char* startedEnding = " ...";
inline constexpr const char* unreturnedEnding = " -> did not return";
// attempt: the function and its status, "exit 3".
inline std::string endAttemptEnding(const std::string& attempt) {
    return " -> tried to end the process (" + attempt + ")";
}

// A forwarded call's whole line: CALL and its ending.
std::string forwardedLine(const std::string& call, std::int32_t result, const std::string& stored,
                          std::int64_t microseconds);

} // namespace zembra::tracer
