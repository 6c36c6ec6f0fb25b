#pragma once

#include "recorded_call.h"

#include <optional>
#include <string>
#include <string_view>

namespace zembra::replay {

struct ParsedLine {
    std::optional<RecordedCall> call; // none for a blank line, a comment or a bad line
    std::string problem;              // what is wrong with a bad line, empty otherwise
};

// One line of the simulator's or the tracer's trace (a line end, "\n" or "\r\n", taken off).
// The call is the entry point's name and its integer arguments in decimal, up to " -> "; what
// follows is read as the recorded answer when withAnswer is set, and ignored otherwise. Blank
// lines and lines beginning with "#" hold no call. The call gets line number 0.
ParsedLine parseTraceLine(std::string_view text, bool withAnswer);

} // namespace zembra::replay
