#pragma once

#include "tracer/received_storage.h"
#include "replay/recorded_call.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zembra::replay {

// The entry point of that name, or none when the name is not one of the thirteen.
std::optional<EntryPoint> entryPointNamed(std::string_view name);

// How many integer arguments the entry point takes (its pointers are not written in a trace
// line).
int integerArgumentCount(EntryPoint entryPoint);

// AGetProgList's capacity is the one argument that sizes storage of the replay's own: it is
// held to 0 to as many entries as the tracer receives in its own storage (it records a larger
// list as unchecked).
inline constexpr std::int32_t largestCapacity = tracer::receivedListLimit;

} // namespace zembra::replay
