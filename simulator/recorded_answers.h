#pragma once

#include "trace_line/call_answer.h"
#include "trace_line/entry_point.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zembra::simulator {

// The answers a recording (a trace of the tracer's) gives, call by call, in the order the calls
// ended: what each returned call answered, read through the trace line's own reader. A call the
// recording shows did not return is there without an answer. Cut lines and the calls that had
// not ended when the recording did are not.
struct RecordedAnswer {
    trace_line::EntryPoint entryPoint;
    std::vector<std::int32_t> arguments;
    std::optional<trace_line::CallAnswer> answer; // none: the call did not return
    int line;
};

struct ReadAnswers {
    std::vector<RecordedAnswer> answers;
    std::string problem; // "LINE: what is wrong" for the first bad line; then there are none
};

ReadAnswers readRecordedAnswers(const std::string& text);

// "QSetPins 85", as a trace writes it.
std::string callText(trace_line::EntryPoint entryPoint, const std::vector<std::int32_t>& arguments);

} // namespace zembra::simulator
