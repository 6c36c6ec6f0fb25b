#pragma once

#include <cstdint>
#include <optional>

namespace zembra::simulator {

// The pin-state word with all four pins high impedance: each pin's 2-bit field is 1.
inline constexpr std::int32_t allPinsHighImpedance = 0b01'01'01'01;

// Everything the simulated programmer remembers, as it is when the library is loaded.
struct ProgrammerState {
    bool open = false;
    std::int32_t activeLed = 0;
    bool vddOn = false;
    std::int32_t vddLevel = 0; // the level last asked for, kept while Vdd is off
    std::int32_t pinStates = allPinsHighImpedance;
    std::optional<std::int32_t> pendingReply; // what the next AGet fetches
};

} // namespace zembra::simulator
