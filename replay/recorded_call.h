#pragma once

#include "device/entry_points.h"
#include "trace_line/call_answer.h"
#include "trace_line/entry_point.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zembra::replay {

using trace_line::CallAnswer;
using trace_line::EntryPoint;
using trace_line::entryPointName;
#define ZEMBRA_ENTRY_POINT_INDEX(name, parameters, arguments) using trace_line::name##Call;
ZEMBRA_ENTRY_POINTS(ZEMBRA_ENTRY_POINT_INDEX)
#undef ZEMBRA_ENTRY_POINT_INDEX

// How a call that the recording shows had not returned was left.
enum class Unfinished : std::uint8_t {
    no,             // it returned, or the line does not say (a simulator's line)
    didNotReturn,   // "-> did not return": left by a fault, an exception or exit inside it
    recordingEnded, // started ("CALL ..."), and no line of its end followed
};

// One call read from a trace.
struct RecordedCall {
    int line = 0; // 1-based number of the line that tells most of it
    EntryPoint entryPoint = QOpenZembraCall;
    std::vector<std::int32_t> arguments; // its integer arguments, in order
    Unfinished unfinished = Unfinished::no;
    std::optional<CallAnswer> expected; // the answer the line records, when read for checking
    std::optional<std::int64_t>
        startMicroseconds; // when the call started, since its session began; none in old traces

    const char* name() const { return device::entryPointNames[entryPoint]; }
    bool sameCallAs(const RecordedCall& other) const {
        return entryPoint == other.entryPoint && arguments == other.arguments;
    }
};

} // namespace zembra::replay
