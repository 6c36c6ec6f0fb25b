#pragma once

#include "recorded_call.h"

#include <string>
#include <string_view>
#include <vector>

namespace zembra::replay {

struct Session {
    std::vector<RecordedCall> calls; // in the order of their lines
    // One "FILE:LINE: what is wrong" per bad line. When there is any, no call may be made.
    std::vector<std::string> problems;
};

// Every line of a trace, read and checked before any call is made. fileName is what the
// problems name the input by.
Session readSession(std::string_view text, const std::string& fileName, bool withAnswers);

} // namespace zembra::replay
