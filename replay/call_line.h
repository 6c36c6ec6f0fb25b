#pragma once

#include "replay/line_output.h"
#include "replay/recorded_call.h"

#include <cstdint>
#include <string>

namespace zembra::replay {

// What the call of the entry point stored, as the tracer's line writes it after the result
// (" value 85", " count 2 entries 001234 ABCDEF"); empty for the entry points that store nothing.
std::string storedText(EntryPoint entryPoint, const CallAnswer& answer);

// Writes the tracer's line of a call that returned, "AGet -> 1 value 85 2us", without a line
// end; the same text as the tracer's, built without taking memory.
void writeCallLine(LineOutput& out, const RecordedCall& call, const CallAnswer& answer,
                   std::int64_t microseconds);

// The call as a trace writes it, "QShiftByte 165 3".
void writeCall(LineOutput& out, const RecordedCall& call);

} // namespace zembra::replay
