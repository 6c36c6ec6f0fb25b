#pragma once

#include "recorded_call.h"

#include <optional>
#include <string>
#include <string_view>

namespace zembra::replay {

struct ParsedAnswer {
    std::optional<CallAnswer> answer; // none when the text is not a recorded answer
    std::string problem;              // what is wrong when it is not
};

// The answer a tracer's line records after " -> ": the result, for AGet "value" and the value
// or "none", for AGetProgList "count" and the count or "none", then "entries" and each entry
// held in hexadecimal or "none", and "overrun" and how many entries were written past the
// capacity, if any were. A last word such as "12us", the call's time, is not part of
// the answer and may be left out. capacity is AGetProgList's, which bounds the entries held.
ParsedAnswer parseRecordedAnswer(std::string_view name, std::int32_t capacity,
                                 std::string_view text);

} // namespace zembra::replay
