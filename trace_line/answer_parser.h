#pragma once

#include "trace_line/call_answer.h"
#include "trace_line/entry_point.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zembra::trace_line {

// Reads into answer the answer a tracer's line records after " -> ": the result, for AGet
// "value" and the value or "none", for AGetProgList "count" and the count or "none", then
// "entries" and each entry held in hexadecimal or "none", and "overrun" and how many entries
// were written past the capacity, if any were. A last word such as "12us", the call's time, is
// not part of the answer and may be left out. capacity is AGetProgList's, which bounds the
// entries held. Returns what is wrong with the text, or an empty text.
std::string parseRecordedAnswer(EntryPoint entryPoint, std::int32_t capacity, std::string_view text,
                                CallAnswer& answer);

} // namespace zembra::trace_line
