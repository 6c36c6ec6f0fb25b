#pragma once

#include "device/entry_points.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zembra::simulator {

// The environment variables the simulator reads once, when it is loaded.
inline constexpr const char* programmersVariable = "ZEMBRA_SIM_PROGRAMMERS";
inline constexpr const char* goButtonVariable = "ZEMBRA_SIM_GO";
inline constexpr const char* supplyVariable = "ZEMBRA_SIM_SUPPLY_MV";
inline constexpr const char* traceVariable = "ZEMBRA_SIM_TRACE";
// A recording whose answers the simulator gives, call by call (answering_programmer.h).
inline constexpr const char* answersVariable = "ZEMBRA_SIM_ANSWERS";
inline constexpr const char* hangVariable = "ZEMBRA_SIM_HANG";
inline constexpr const char* delayVariable = "ZEMBRA_SIM_DELAY_MS";

// The longest delay a call is given: an hour.
inline constexpr std::int64_t longestDelayMilliseconds = 3'600'000;

// How the simulated world looks: which programmers are attached and what the target reads.
struct SimulatorSettings {
    std::vector<std::uint32_t> programmers{0x001234}; // serials, in the order they are listed
    bool goButtonHeld = false;
    std::int32_t supplyMillivolts = 5000;
    // The entry points that never return, as a programmer that stopped answering; and how long
    // each of the others takes, in milliseconds, as real hardware takes its time. By position in
    // device::entryPointNames.
    std::array<bool, device::entryPointCount> hangs{};
    std::array<std::int64_t, device::entryPointCount> delayMilliseconds{};
};

// The settings' variables as found in the environment; empty when a variable is not set.
struct SettingValues {
    std::optional<std::string> programmers = std::nullopt; // comma-separated hexadecimal serials
    std::optional<std::string> goButton = std::nullopt;    // "1" held, "0" not held
    std::optional<std::string> supplyMillivolts = std::nullopt; // decimal
    std::optional<std::string> hangs = std::nullopt;            // NAME[,NAME]...
    std::optional<std::string> delays = std::nullopt;           // NAME:MS[,NAME:MS]...
};

struct ParsedSettings {
    SimulatorSettings settings;
    std::vector<std::string> problems; // one line for each malformed value, which was ignored
};

// Reads the settings from the variables' values. A malformed value leaves that setting at its
// default and adds a line naming the variable and the value.
ParsedSettings parseSimulatorSettings(const SettingValues& values);

} // namespace zembra::simulator
