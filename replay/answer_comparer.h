#pragma once

#include "recorded_call.h"

#include <string>
#include <string_view>
#include <vector>

namespace zembra::replay {

// How the answer a call of the entry point name gave differs from the one recorded: one
// "expected ... got ..." for the result and one for what was stored, each only when it differs.
std::vector<std::string> answerDifferences(std::string_view name, const CallAnswer& expected,
                                           const CallAnswer& got);

} // namespace zembra::replay
