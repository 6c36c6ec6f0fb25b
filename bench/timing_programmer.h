#pragma once

#include "tests/support/null_programmer.h"

#include <chrono>
#include <cstdint>

// A library that answers every call with 0 and stores nothing, like one with nothing to report,
// and notes when QSetPins arrives and how often each call came.
class TimingProgrammer final : public zembra::testing::NullProgrammer {
public:
    using Clock = std::chrono::steady_clock;

    Clock::time_point lastSetPins;
    std::int64_t calls = 0;
    std::int64_t setPinsCalls = 0;

    std::int32_t QSetPins(std::int32_t pins) override {
        lastSetPins = Clock::now();
        ++setPinsCalls;
        return NullProgrammer::QSetPins(pins);
    }

protected:
    std::int32_t answered(const zembra::testing::Call&) override {
        ++calls;
        return 0;
    }
};
