// The library's exports: the thirteen entry points with C linkage, each recorded in the trace
// and forwarded to the one simulated programmer, which is set up when the library is loaded.

#include "device/call_text.h"
#include "device/calling_convention.h"
#include "device/entry_point_export.h"
#include "device/entry_points.h"
#include "simulator/answering_programmer.h"
#include "simulator/recorded_answers.h"
#include "simulator/simulated_programmer.h"
#include "simulator/simulator_settings.h"
#include "trace_file/trace_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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
    const ParsedSettings parsed = parseSimulatorSettings(
        {environmentValue(programmersVariable), environmentValue(goButtonVariable),
         environmentValue(supplyVariable), environmentValue(hangVariable),
         environmentValue(delayVariable)});
    for (const std::string& problem : parsed.problems)
        zembra::trace_file::reportProblem(problem);
    return parsed.settings;
}

// The whole file, read with the C library's files: iostreams would make the simulator's DLL four
// times larger, and with it every process that loads it.
bool readWholeFile(const char* path, std::string& text) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    char block[16384];
    std::size_t read = 0;
    while ((read = std::fread(block, 1, sizeof block, file)) > 0)
        text.append(block, read);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

// The programmer that answers as the recording named by ZEMBRA_SIM_ANSWERS did, in front of
// the model; null when it is not set, or can't be read (said on standard error).
std::unique_ptr<zembra::simulator::AnsweringProgrammer>
answersFromEnvironment(zembra::device::Programmer& model) {
    using namespace zembra::simulator;
    const char* path = std::getenv(answersVariable);
    if (!path || !*path)
        return nullptr;
    const std::string source = std::string(answersVariable) + "=" + path;
    std::string text;
    if (!readWholeFile(path, text)) {
        zembra::trace_file::reportProblem("zembra simulator: cannot read " + source + ": " +
                                          std::strerror(errno) + "; the model answers");
        return nullptr;
    }
    ReadAnswers read = readRecordedAnswers(text);
    if (!read.problem.empty()) {
        zembra::trace_file::reportProblem("zembra simulator: " + std::string(path) + ":" +
                                          read.problem + "; the model answers");
        return nullptr;
    }
    return std::make_unique<AnsweringProgrammer>(
        model, std::move(read.answers), source,
        [](const std::string& problem) { zembra::trace_file::reportProblem(problem); });
}

struct Simulator {
    zembra::trace_file::TraceFile trace{std::getenv(zembra::simulator::traceVariable),
                                        "zembra simulator", "the calls are not traced"};
    SimulatedProgrammer model{settingsFromEnvironment()};
    std::unique_ptr<zembra::simulator::AnsweringProgrammer> answers = answersFromEnvironment(model);
    zembra::device::Programmer& programmer =
        answers ? static_cast<zembra::device::Programmer&>(*answers) : model;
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
        return forwardTo(#name, &zembra::device::Programmer::name) arguments;                      \
    }
ZEMBRA_ENTRY_POINTS(ZEMBRA_DEFINE_EXPORT)
#undef ZEMBRA_DEFINE_EXPORT
