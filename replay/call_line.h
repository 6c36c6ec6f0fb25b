#pragma once

#include "recorded_call.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zembra::replay {

// What the call of the entry point name stored, as the tracer's line writes it after the result
// (" value 85", " count 2 entries 001234 ABCDEF"); empty for the entry points that store nothing.
std::string storedText(std::string_view name, const CallAnswer& answer);

// The tracer's line for a call: "AGet -> 1 value 85 2us".
std::string callLine(const std::string& call, std::string_view name, const CallAnswer& answer,
                     std::int64_t microseconds);

} // namespace zembra::replay
