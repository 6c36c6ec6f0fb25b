#pragma once

#include "device/entry_points.h"
#include "trace_line/call_answer.h"
#include "trace_line/entry_point.h"

#include <cstdint>
#include <optional>
#include <vector>

#include <string>
#include <string_view>

namespace zembra::trace_line {

// What a line of a trace holds. CALL is the entry point's name and its integer arguments in
// decimal, separated by blanks or tabs.
enum class LineKind {
    nothing,      // a blank line, or a comment: one beginning with "#"
    call,         // "CALL": a simulator's line
    started,      // "CALL ...": the tracer's line written before it forwards the call
    returned,     // "CALL -> RESULT[ STORED] DURATIONus": the tracer's line of a call that returned
    didNotReturn, // "CALL -> did not return": a call left by a fault, an exception or exit
    notForwarded, // "CALL -> not forwarded": the tracer had no library to forward it to
    bad,          // none of these: the problem says what is wrong
};

// The call a line holds.
struct TracedCall {
    EntryPoint entryPoint = QOpenZembraCall;
    std::vector<std::int32_t> arguments; // its integer arguments, in order
    std::optional<CallAnswer> answer;    // what a returned line records, when read for checking

    const char* name() const { return device::entryPointNames[entryPoint]; }
};

struct ParsedLine {
    LineKind kind = LineKind::nothing;
    std::string problem; // what is wrong with a bad line, empty otherwise
};

// Reads one line of the simulator's or the tracer's trace (a line end, "\n" or "\r\n", taken
// off) into call: its entry point and arguments. With withAnswer, the answer a returned line
// records is read into call.answer, and a line that records no answer where one is needed (a
// simulator's line, a call not forwarded) is bad; otherwise what follows " -> " is read only as
// far as telling the kind, and call.answer is left empty.
ParsedLine parseTraceLine(std::string_view text, bool withAnswer, TracedCall& call);

} // namespace zembra::trace_line
