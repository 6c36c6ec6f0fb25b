#pragma once

#include "device/entry_points.h"
#include "trace_line/call_answer.h"
#include "trace_line/call_origin.h"
#include "trace_line/entry_point.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zembra::trace_line {

// What a line of a trace holds. CALL is the entry point's name and its integer arguments in
// decimal, separated by blanks or tabs. Each of the tracer's lines of a call begins with its
// origin (call_origin.h), "@4242 17 +1.250031 CALL ..."; a line without it is one of an older
// tracer's, read as such.
enum class LineKind {
    nothing,      // a blank line, or a comment: one beginning with "#"
    session,      // "# zembra trace ...": a session of the tracer begins (session_line.h)
    cut,          // a line begun with "@" or as a session line but not held whole: cut short
    call,         // "CALL": a simulator's line
    started,      // "CALL ...": the tracer's line written before it forwards the call
    returned,     // "CALL -> RESULT[ STORED] DURATIONus": the tracer's line of a call that returned
    didNotReturn, // "CALL -> did not return": a call left by a fault, an exception or exit;
                  // or "CALL -> tried to end the process (exit 3)"
    notForwarded, // "CALL -> not forwarded": the tracer had no library to forward it to
    bad,          // none of these: the problem says what is wrong
};

// The call a line holds.
struct TracedCall {
    EntryPoint entryPoint = QOpenZembraCall;
    std::vector<std::int32_t> arguments; // its integer arguments, in order
    std::optional<CallAnswer> answer;    // what a returned line records, when read for checking
    std::optional<CallOrigin> origin;    // whose call it is and when it started, when the line says

    const char* name() const { return device::entryPointNames[entryPoint]; }
};

struct ParsedLine {
    LineKind kind = LineKind::nothing;
    std::string problem;       // what is wrong with a bad line, empty otherwise
    std::uint32_t process = 0; // the process a session line names
};

// Where a line glued to the end of another begins: a line of one writer cut short (by a full
// disk, a killed process) and another's appended to it. Every line the tracer writes begins with
// "@" or is a session line, and a writer that finds a trace ending within a line begins its
// first line with "@" (trace_file's TraceFile), so that neither a cut line of the simulator's nor
// one of the tracer's can be taken for a whole one. Returns the position, past 0, of the first
// glued line, or npos when there is none. A person's comment is cut up only where it is a
// session line cut within its first words ("# zem") with one of the tracer's lines after it.
std::size_t gluedLineAt(std::string_view text);

// What of a line of a trace (its line end taken off) can be read: the last of the lines glued
// into it, if whole, and whether a line cut short was found. ended says whether the line was
// read up to a line end: every writer ends a line of the tracer's with its line end in the same
// write, so one without was cut.
struct WholePart {
    std::string_view text; // empty when nothing whole is left
    bool cut = false;
};
WholePart wholePart(std::string_view line, bool ended);

// Reads one line of the simulator's or the tracer's trace (a line end, "\n" or "\r\n", taken
// off) into call: its entry point and arguments. With withAnswer, the answer a returned line
// records is read into call.answer, and a line that records no answer where one is needed (a
// simulator's line, a call not forwarded) is bad; otherwise what follows " -> " is read only as
// far as telling the kind, and call.answer is left empty.
ParsedLine parseTraceLine(std::string_view text, bool withAnswer, TracedCall& call);

} // namespace zembra::trace_line
