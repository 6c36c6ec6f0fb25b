#include "entry_point_signatures.h"

#include "programmer.h"

#include <type_traits>

namespace zembra::replay {

namespace {

template <typename... Parameters>
constexpr int integersOf(std::int32_t (Programmer::*)(Parameters...)) {
    return (0 + ... + (std::is_pointer_v<Parameters> ? 0 : 1));
}

struct Signature {
    std::string_view name;
    int integers;
};

// Counted from the entry points' own parameter lists, so that they can't drift apart.
constexpr Signature signatures[] = {
#define ZEMBRA_SIGNATURE(name, parameters, arguments) {#name, integersOf(&Programmer::name)},
    ZEMBRA_ENTRY_POINTS(ZEMBRA_SIGNATURE)
#undef ZEMBRA_SIGNATURE
};

} // namespace

std::optional<int> integerArgumentCount(std::string_view name) {
    for (const Signature& signature : signatures)
        if (signature.name == name)
            return signature.integers;
    return std::nullopt;
}

} // namespace zembra::replay
