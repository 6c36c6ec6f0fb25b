#pragma once

#include "replay/line_output.h"
#include "replay/recorded_call.h"
#include "trace_line/line_text.h"

#include <cstdint>

namespace zembra::replay {

// The call as a trace writes it, "QShiftByte 165 3".
inline void writeCall(LineOutput& out, const RecordedCall& call) {
    trace_line::writeCall(out, call.entryPoint, call.arguments);
}

// Writes the tracer's line of a call that returned, "AGet -> 1 value 85 2us", without a line
// end; the same text as the tracer's, built without taking memory.
inline void writeCallLine(LineOutput& out, const RecordedCall& call, const CallAnswer& answer,
                          std::int64_t microseconds) {
    writeCall(out, call);
    trace_line::writeReturnedEnding(out, call.entryPoint, answer, microseconds);
}

} // namespace zembra::replay
