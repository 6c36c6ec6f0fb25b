#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zembra::replay {

// How many integer arguments the entry point of that name takes (its pointers are not written
// in a trace line), or none when the name is not one of the thirteen.
std::optional<int> integerArgumentCount(std::string_view name);

// AGetProgList's capacity is the one argument that sizes storage of the replay's own: it is
// held to 0 to this many entries.
inline constexpr std::int32_t largestCapacity = 65536;

} // namespace zembra::replay
