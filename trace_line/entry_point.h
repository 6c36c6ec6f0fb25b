#pragma once

#include "device/entry_points.h"
#include "trace_line/received_storage.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zembra::trace_line {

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

// The entry point of that name, or none when the name is not one of the thirteen.
std::optional<EntryPoint> entryPointNamed(std::string_view name);

// How many integer arguments the entry point takes (its pointers are not written in a trace
// line).
int integerArgumentCount(EntryPoint entryPoint);

// AGetProgList's capacity is the one argument that sizes storage of the reader's own: it is
// held to 0 to as many entries as the tracer receives in its own storage (it records a larger
// list as unchecked).
inline constexpr std::int32_t largestCapacity = receivedListLimit;

} // namespace zembra::trace_line
