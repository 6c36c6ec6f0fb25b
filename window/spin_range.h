#pragma once

#include <cstdint>

namespace zembra::window {

// The whole numbers a spin edit holds, both bounds included.
struct SpinRange {
    std::int32_t minimum;
    std::int32_t maximum;
};

} // namespace zembra::window
