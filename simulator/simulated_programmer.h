#pragma once

#include "device/programmer.h"
#include "simulator/programmer_state.h"
#include "simulator/simulator_settings.h"

#include <cstddef>

namespace zembra::simulator {

// One programmer with an echoing target, behaving as the programmer library does. Requests
// other than opening and closing are refused while the programmer is closed; a request that
// reads something leaves the reading pending for the next AGet.
class SimulatedProgrammer final : public device::Programmer {
public:
    explicit SimulatedProgrammer(SimulatorSettings settings = {});

#define ZEMBRA_DECLARE_OVERRIDE(name, parameters, arguments) std::int32_t name parameters override;
    ZEMBRA_ENTRY_POINTS(ZEMBRA_DECLARE_OVERRIDE)
#undef ZEMBRA_DECLARE_OVERRIDE

    const ProgrammerState& state() const {
        return state_;
    }

private:
    std::int32_t reply(std::int32_t value);
    // What the settings make a call of the entry point at this position take: its delay, or
    // for ever.
    void takeTime(std::size_t entryPoint) const;

    SimulatorSettings settings_;
    ProgrammerState state_;
};

} // namespace zembra::simulator
