// The library's exports: the thirteen entry points with C linkage, each recorded in the trace
// and forwarded to the one simulated programmer, which is set up when the library is loaded.

#include "device/call_text.h"
#include "device/calling_convention.h"
#include "device/entry_point_export.h"
#include "device/entry_points.h"
#include "simulator/simulated_programmer.h"
#include "simulator/simulator_settings.h"
#include "trace_file/trace_file.h"

#include <cstdlib>
#include <optional>
#include <string>

// The variant built with ZEMBRA_SIMULATOR_WITHOUT_QGETPINS leaves QGetPins out of the exports,
// for tests of refusing an incomplete library. ZEMBRA_EXPORT_OF(name) is the export attribute,
// or nothing for an entry point with ZEMBRA_WITHHELD_<name> defined as "~,".
#ifdef ZEMBRA_SIMULATOR_WITHOUT_QGETPINS
#define ZEMBRA_WITHHELD_QGetPins ~,
#endif
#define ZEMBRA_SECOND(first, second, ...) second
#define ZEMBRA_SECOND_OF(list) ZEMBRA_SECOND list
#define ZEMBRA_EXPORT_OF(name) ZEMBRA_SECOND_OF((ZEMBRA_WITHHELD_##name, ZEMBRA_EXPORT, ~))

namespace {

using zembra::simulator::SimulatedProgrammer;

std::optional<std::string> environmentValue(const char* variable) {
    if (const char* value = std::getenv(variable))
        return std::string(value);
    return std::nullopt;
}

// The settings from the environment, with each malformed value reported on standard error.
zembra::simulator::SimulatorSettings settingsFromEnvironment() {
    using namespace zembra::simulator;
    const ParsedSettings parsed = parseSimulatorSettings({environmentValue(programmersVariable),
                                                          environmentValue(goButtonVariable),
                                                          environmentValue(supplyVariable)});
    for (const std::string& problem : parsed.problems)
        zembra::trace_file::reportProblem(problem);
    return parsed.settings;
}

struct Simulator {
    zembra::trace_file::TraceFile trace{std::getenv(zembra::simulator::traceVariable),
                                        "zembra simulator", "the calls are not traced"};
    SimulatedProgrammer programmer{settingsFromEnvironment()};
};

Simulator simulator;

// A call of the entry point named name: traced, then passed to the programmer's method.
template <typename Method> auto forwardTo(const char* name, Method method) {
    return [name, method](auto... arguments) {
        simulator.trace.writeLine(zembra::device::callText(name, arguments...));
        return (simulator.programmer.*method)(arguments...);
    };
}

} // namespace

#define ZEMBRA_DEFINE_EXPORT(name, parameters, arguments)                                          \
    extern "C" ZEMBRA_EXPORT_OF(name) std::int32_t ZEMBRA_CALL name parameters {                   \
        return forwardTo(#name, &SimulatedProgrammer::name) arguments;                             \
    }
ZEMBRA_ENTRY_POINTS(ZEMBRA_DEFINE_EXPORT)
#undef ZEMBRA_DEFINE_EXPORT
