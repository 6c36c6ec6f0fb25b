#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zembra::trace_line {

// The value of a decimal integer written as an optional "-" and one or more digits "0" to "9",
// or none for any other text. Values beyond about 2^40 either way come out as that bound, so
// that any text too wide for 32 bits is still seen as too wide.
std::optional<std::int64_t> decimalValue(std::string_view text);

} // namespace zembra::trace_line
