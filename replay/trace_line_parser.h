#pragma once

#include "replay/recorded_call.h"

#include <string>
#include <string_view>

namespace zembra::replay {

// What a line of a trace holds. CALL is the entry point's name and its integer arguments in
// decimal, separated by blanks or tabs.
enum class LineKind {
    nothing,      // a blank line, or a comment: one beginning with "#"
    call,         // "CALL": a simulator's line
    started,      // "CALL ...": the tracer's line written before it forwards the call
    returned,     // "CALL -> RESULT[ STORED] DURATIONus": the tracer's line of a call that returned
    didNotReturn, // "CALL -> did not return": a call left by a fault, an exception or exit;
                  // or "CALL -> tried to end the process (exit 3)"
    notForwarded, // "CALL -> not forwarded": the tracer had no library to forward it to
    bad,          // none of these: the problem says what is wrong
};

struct ParsedLine {
    LineKind kind = LineKind::nothing;
    std::string problem; // what is wrong with a bad line, empty otherwise
};

// Reads one line of the simulator's or the tracer's trace (a line end, "\n" or "\r\n", taken
// off) into call: its entry point and arguments, and whether it did not return. With withAnswer,
// the answer a returned line records is read into call.expected, and a line that records no
// answer where one is needed (a simulator's line, a call not forwarded) is bad; otherwise what
// follows " -> " is read only as far as telling the kind. call.line is left as it was.
ParsedLine parseTraceLine(std::string_view text, bool withAnswer, RecordedCall& call);

} // namespace zembra::replay
