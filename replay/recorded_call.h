#pragma once

#include "device/entry_points.h"

#include <cstdint>
#include <optional>
#include <string_view>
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
    bool operator!=(const CallAnswer& other) const { return !(*this == other); }
};

// Index of an entry point in zembra::entryPointNames.
enum EntryPoint : std::uint8_t {
#define ZEMBRA_ENTRY_POINT_INDEX(name, parameters, arguments) name##Call,
    ZEMBRA_ENTRY_POINTS(ZEMBRA_ENTRY_POINT_INDEX)
#undef ZEMBRA_ENTRY_POINT_INDEX
};

// The entry point's name.
inline std::string_view entryPointName(EntryPoint entryPoint) {
    static constexpr std::string_view names[] = {
#define ZEMBRA_ENTRY_POINT_NAME_VIEW(name, parameters, arguments) #name,
        ZEMBRA_ENTRY_POINTS(ZEMBRA_ENTRY_POINT_NAME_VIEW)
#undef ZEMBRA_ENTRY_POINT_NAME_VIEW
    };
    return names[entryPoint];
}

// How a call that the recording shows had not returned was left.
enum class Unfinished : std::uint8_t {
    no,             // it returned, or the line does not say (a simulator's line)
    didNotReturn,   // "-> did not return": left by a fault, an exception or exit inside it
    recordingEnded, // started ("CALL ..."), and no line of its end followed
};

// One call read from a trace.
struct RecordedCall {
    int line = 0; // 1-based number of the line that tells most of it
    EntryPoint entryPoint = QOpenZembraCall;
    std::vector<std::int32_t> arguments; // its integer arguments, in order
    Unfinished unfinished = Unfinished::no;
    std::optional<CallAnswer> expected; // the answer the line records, when read for checking

    const char* name() const { return device::entryPointNames[entryPoint]; }
    bool sameCallAs(const RecordedCall& other) const {
        return entryPoint == other.entryPoint && arguments == other.arguments;
    }
};

} // namespace zembra::replay
