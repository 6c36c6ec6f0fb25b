#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace zembra::trace_line {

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
    bool operator!=(const CallAnswer& other) const { return !(*this == other); }
};

} // namespace zembra::trace_line
