#pragma once

#include "device/entry_points.h"
#include "replay/line_output.h"
#include "replay/recorded_call.h"

#include <array>
#include <cstdint>

namespace zembra::replay {

// --summary: for each entry point called, how many calls were made, how many of them differed
// from the recording, and their mean and longest time, written at the end of the replay.
class CallSummary {
public:
    void add(EntryPoint entryPoint, std::int64_t microseconds, bool differed);
    // One line per entry point called, in the order of the library's entry points:
    // "AGet: 3 calls, 1 differed, mean 2us, longest 5us".
    void write(LineOutput& out) const;

private:
    struct Tally {
        std::int64_t calls = 0;
        std::int64_t differed = 0;
        std::int64_t microseconds = 0;
        std::int64_t longest = 0;
    };
    std::array<Tally, device::entryPointCount> tallies_{};
};

} // namespace zembra::replay
