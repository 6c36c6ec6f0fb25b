/*
 * Looks entry points up by name and tells how many integers each takes, from tables built at
 * compile time.
 */
#include "trace_line/entry_point.h"

#include "device/programmer.h"

#include <type_traits>

namespace zembra::trace_line {

namespace {

// Deduces the parameter types from the method pointer and adds 1 for each that is not a pointer.
template <typename... Parameters>
constexpr int integersOf(std::int32_t (device::Programmer::*)(Parameters...)) {
    return (0 + ... + (std::is_pointer_v<Parameters> ? 0 : 1));
}

// Counted from the entry points' own parameter lists, so that they can't drift apart.
constexpr int integerCounts[] = {
#define ZEMBRA_SIGNATURE(name, parameters, arguments) integersOf(&device::Programmer::name),
    ZEMBRA_ENTRY_POINTS(ZEMBRA_SIGNATURE)
#undef ZEMBRA_SIGNATURE
};

} // namespace

std::optional<EntryPoint> entryPointNamed(std::string_view name) {
    for (int i = 0; i < device::entryPointCount; ++i) {
        const std::string_view candidate = entryPointName(EntryPoint(i));
        // The sizes are compared first, which keeps back() from being called on an empty name. The
        // last characters then rule out most candidates cheaply.
        if (name.size() == candidate.size() && name.back() == candidate.back() && name == candidate)
            return EntryPoint(i);
    }
    return std::nullopt;
}

int integerArgumentCount(EntryPoint entryPoint) {
    return integerCounts[entryPoint];
}

} // namespace zembra::trace_line
