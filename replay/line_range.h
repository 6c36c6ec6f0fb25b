#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zembra::replay {

// --lines A-B: only the calls recorded on lines A to B of the file, both counted, are made. The
// whole file is still read and checked first.
struct LineRange {
    int first = 1;
    int last = 1;

    bool holds(int line) const { return line >= first && line <= last; }
};

// "A-B" with 1 <= A <= B; none, with problem set, for anything else.
std::optional<LineRange> parseLineRange(std::string_view text, std::string& problem);

} // namespace zembra::replay
