#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zembra::replay {

// What one call answered: its result and what it stored through its pointers, as a trace
// line shows them. Only AGet stores a value, only AGetProgList a count and entries.
struct CallAnswer {
    std::int32_t result = 0;
    std::optional<std::int32_t> value; // AGet's value, none when not stored
    std::optional<std::int32_t> count; // AGetProgList's count, none when not stored
    // AGetProgList's entries held: as many as the count claims, at most the capacity; each none
    // when not stored.
    std::vector<std::optional<std::uint32_t>> entries;
    // How many entries AGetProgList wrote past its capacity, as the tracer records it; 0 for
    // none. A replay never answers with one: it stops at the overrun instead.
    int overrun = 0;

    bool operator==(const CallAnswer& other) const {
        return result == other.result && value == other.value && count == other.count &&
               entries == other.entries && overrun == other.overrun;
    }
};

// One call read from a trace line.
struct RecordedCall {
    int line = 0;                        // 1-based line number in the input
    std::string name;                    // one of the thirteen entry points
    std::vector<std::int32_t> arguments; // its integer arguments, in order
    std::optional<CallAnswer> expected;  // the answer the line records, when read for checking
};

} // namespace zembra::replay
