#pragma once

#include "programmer.h"

#include <chrono>
#include <cstdint>

// A library that answers every call with 0 and stores nothing, like one with nothing to report,
// and notes when QSetPins arrives and how often each call came.
class TimingProgrammer final : public zembra::Programmer {
public:
    using Clock = std::chrono::steady_clock;

    Clock::time_point lastSetPins;
    std::int64_t calls = 0;
    std::int64_t setPinsCalls = 0;

    std::int32_t QSetPins(std::int32_t) override {
        lastSetPins = Clock::now();
        ++setPinsCalls;
        return answered();
    }

    std::int32_t QOpenZembra(std::int32_t) override { return answered(); }
    std::int32_t QCloseZembra() override { return answered(); }
    std::int32_t QSetActiveLED(std::int32_t) override { return answered(); }
    std::int32_t QPoweronVdd(std::int32_t) override { return answered(); }
    std::int32_t QPoweroffVdd() override { return answered(); }
    std::int32_t QGetPins() override { return answered(); }
    std::int32_t QShiftByte(std::int32_t, std::int32_t) override { return answered(); }
    std::int32_t QShiftByte_OutIn(std::int32_t, std::int32_t, std::int32_t) override {
        return answered();
    }
    std::int32_t QCheckGoButton() override { return answered(); }
    std::int32_t QCheckSupplyVoltage() override { return answered(); }
    std::int32_t AGet(std::int32_t*) override { return answered(); }
    std::int32_t AGetProgList(std::uint32_t*, std::int32_t, std::int32_t*) override {
        return answered();
    }

private:
    std::int32_t answered() {
        ++calls;
        return 0;
    }
};
