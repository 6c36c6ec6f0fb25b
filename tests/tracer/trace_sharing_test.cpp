// One trace file written by several at once, through the real libraries in child processes:
// two traced programs, or the simulator and the tracer in one program. Each line stays whole.

#include "tests/support/child_process.h"
#include "tests/support/file_lines.h"
#include "tests/support/trace_lines.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace zembra::testing;

namespace {

// The lines that are not one of the lines a call of calls gives: "CALL ...", then
// "CALL -> RESULT DURATIONus", and "CALL" alone when the simulator traces too.
std::vector<std::string> brokenLines(const std::vector<std::string>& lines,
                                     const std::vector<std::string>& calls) {
    std::vector<std::string> broken;
    for (const std::string& line : withoutDurations(lines, StartedLines::kept)) {
        bool whole = false;
        for (const std::string& call : calls)
            whole = whole || line == call || line == call + " ..." ||
                    (line.compare(0, call.size() + 4, call + " -> ") == 0 &&
                     line.find_first_not_of("-0123456789", call.size() + 4) == std::string::npos);
        if (!whole)
            broken.push_back(line);
    }
    return broken;
}

TEST(TraceSharing, TwoTracedProgramsKeepTheirLinesWhole) {
    constexpr int callsEach = 4000;
    const std::string trace = temporaryPath("shared.trace");
    const Environment environment = {{"ZEMBRA_TRACE_TARGET", ZEMBRA_SIMULATOR_PATH},
                                     {"ZEMBRA_TRACE_FILE", trace}};
    const std::vector<std::string> calls = {"QSetPins 85", "QShiftByte 165 1"};
    std::vector<std::thread> programs;
    for (const std::string& call : calls)
        programs.emplace_back([&environment, call] {
            std::vector<std::string> arguments(callsEach + 1, call);
            arguments[0] = ZEMBRA_TRACER_PATH;
            EXPECT_EQ(runChild(ZEMBRA_PROGRAMMER_CALLS, arguments, environment).exitCode, 0);
        });
    for (std::thread& program : programs)
        program.join();

    const std::vector<std::string> lines = fileLines(trace);
    EXPECT_EQ(lines.size(), std::size_t(2 * 2 * callsEach + 2)) << "and a session line each";
    const std::vector<std::string> broken = brokenLines(lines, calls);
    EXPECT_EQ(broken.size(), 0u) << "for instance " << (broken.empty() ? "" : broken.front());
    std::remove(trace.c_str());
}

TEST(TraceSharing, TheSimulatorAndTheTracerKeepTheirLinesWhole) {
    const std::string trace = temporaryPath("shared.trace");
    const ChildRun run = runChild(ZEMBRA_PROGRAMMER_CALLS,
                                  {ZEMBRA_TRACER_PATH, "QOpenZembra -1", "AGet", "QCloseZembra"},
                                  {{"ZEMBRA_TRACE_TARGET", ZEMBRA_SIMULATOR_PATH},
                                   {"ZEMBRA_TRACE_FILE", trace},
                                   {"ZEMBRA_SIM_TRACE", trace}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(
        withoutDurations(fileLines(trace), StartedLines::kept),
        (std::vector<std::string>{"QOpenZembra -1 ...", "QOpenZembra -1", "QOpenZembra -1 -> 1",
                                  "AGet ...", "AGet", "AGet -> 0 value none", "QCloseZembra ...",
                                  "QCloseZembra", "QCloseZembra -> 1"}));
    std::remove(trace.c_str());
}

} // namespace
