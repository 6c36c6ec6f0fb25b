#pragma once

#include "replay/recorded_call.h"

#include <string>
#include <vector>

namespace zembra::replay {

// How the answer a call of the entry point gave differs from the one recorded: one
// "expected ... got ..." for the result and one for what was stored, each only when it differs.
// Empty, without taking memory, when they are the same.
std::vector<std::string> answerDifferences(EntryPoint entryPoint, const CallAnswer& expected,
                                           const CallAnswer& got);

} // namespace zembra::replay
