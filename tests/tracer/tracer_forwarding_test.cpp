// The tracer between the program's binding and the simulator: every call handed on with the
// same arguments, the same results and stored values reaching the caller, each traced.

#include "tests/support/child_process.h"
#include "tests/support/file_lines.h"
#include "tests/support/trace_lines.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace zembra::testing;

namespace {

// Makes the same calls in child processes with and without the tracer in front of the simulator,
// and compares what the two callers print. The simulator's own trace from each run shows which
// calls reached it, and the tracer's file is checked against the expected lines. A second test
// names a trace file that can't be opened and looks for the trace on standard error instead. Both
// runs of the first test get these settings, so that they start alike.
const Environment simulatorSettings = {
    {"ZEMBRA_SIM_PROGRAMMERS", "001234,ABCDEF"},
    {"ZEMBRA_SIM_GO", "1"},
    {"ZEMBRA_SIM_SUPPLY_MV", "3300"},
};

// Every entry point, and AGet and AGetProgList both with and without something to store.
const std::vector<std::string> everyEntryPoint = {
    "QOpenZembra -1",
    "AGetProgList 6",
    "AGetProgList 1",
    "QSetActiveLED 2",
    "QPoweronVdd 5",
    "QSetPins 85",
    "QGetPins",
    "AGet",
    "QShiftByte 165 1",
    "QShiftByte_OutIn 421 3 2",
    "AGet",
    "QCheckGoButton",
    "AGet",
    "QCheckSupplyVoltage",
    "AGet",
    "AGet",
    "QPoweroffVdd",
    "QCloseZembra",
    "QGetPins",
};

// The library goes first because the child program binds its first argument and makes a call of
// each one after it.
std::vector<std::string> withLibrary(const std::string& library,
                                     const std::vector<std::string>& calls) {
    std::vector<std::string> arguments = {library};
    arguments.insert(arguments.end(), calls.begin(), calls.end());
    return arguments;
}

// insert keeps a name that is already there, so on a clash the value in variables wins over the
// one in more.
Environment plus(Environment variables, const Environment& more) {
    variables.insert(more.begin(), more.end());
    return variables;
}

// Found by its bare name through LD_LIBRARY_PATH, as the program finds it.
TEST(TracerForwarding, HandsOnAndTracesEveryEntryPoint) {
    const std::string directSimulatorTrace = temporaryPath("direct.simtrace");
    const ChildRun direct =
        runChild(ZEMBRA_PROGRAMMER_CALLS, withLibrary(ZEMBRA_SIMULATOR_PATH, everyEntryPoint),
                 plus(simulatorSettings, {{"ZEMBRA_SIM_TRACE", directSimulatorTrace}}));
    // Without this stop, two runs that failed in the same way could still compare equal below.
    ASSERT_EQ(direct.exitCode, 0) << testing::PrintToString(direct.outputLines);

    const std::string trace = temporaryPath("trace");
    const std::string simulatorTrace = temporaryPath("simtrace");
    // The temporary stream is closed at the end of this statement, so the line is in the file
    // before the child starts. Finding it first in the trace afterwards shows that the tracer
    // appends and doesn't truncate.
    std::ofstream(trace) << "an earlier run\n";
    const ChildRun traced =
        runChild(ZEMBRA_PROGRAMMER_CALLS, withLibrary("libzembra.so", everyEntryPoint),
                 plus(simulatorSettings, {{"LD_LIBRARY_PATH", ZEMBRA_TRACER_DIRECTORY},
                                          {"ZEMBRA_TRACE_TARGET", ZEMBRA_SIMULATOR_PATH},
                                          {"ZEMBRA_TRACE_FILE", trace},
                                          {"ZEMBRA_SIM_TRACE", simulatorTrace}}));
    EXPECT_EQ(traced.exitCode, 0);
    EXPECT_EQ(traced.errorLines, std::vector<std::string>());
    EXPECT_EQ(traced.outputLines, direct.outputLines)
        << "the caller sees what it sees without the tracer";

    // With room for 1, AGetProgList still reports count 2 but lists a single entry. A value can be
    // fetched once: AGet gives 3300, and the AGet right after it returns 0 with none. The last
    // QGetPins comes after QCloseZembra and returns 0.
    const std::vector<std::string> expected = {
        "an earlier run",
        "QOpenZembra -1 -> 1",
        "AGetProgList 6 -> 1 count 2 entries 001234 ABCDEF",
        "AGetProgList 1 -> 1 count 2 entries 001234",
        "QSetActiveLED 2 -> 1",
        "QPoweronVdd 5 -> 1",
        "QSetPins 85 -> 1",
        "QGetPins -> 1",
        "AGet -> 1 value 85",
        "QShiftByte 165 1 -> 1",
        "QShiftByte_OutIn 421 3 2 -> 1",
        "AGet -> 1 value 165",
        "QCheckGoButton -> 1",
        "AGet -> 1 value 1",
        "QCheckSupplyVoltage -> 1",
        "AGet -> 1 value 3300",
        "AGet -> 0 value none",
        "QPoweroffVdd -> 1",
        "QCloseZembra -> 1",
        "QGetPins -> 0",
    };
    const std::vector<std::string> lines = fileLines(trace);
    // Folding drops a "CALL ..." line only when the next line ends the same call, so a call left
    // without its ending would show up here as a mismatch.
    EXPECT_EQ(withoutDurations(lines), expected);

    // The simulator saw each call once, as it does without the tracer, and the tracer's lines
    // begin as the simulator's do.
    const std::vector<std::string> seen = fileLines(simulatorTrace);
    EXPECT_EQ(seen, fileLines(directSimulatorTrace));
    std::vector<std::string> leadingParts;
    const std::vector<std::string> calls = withoutDurations(lines);
    // Starts at 1 to skip the earlier run's line. Cutting at the arrow turns "QSetPins 85 -> 1"
    // into "QSetPins 85", the form the simulator writes.
    for (std::size_t i = 1; i < calls.size(); ++i)
        leadingParts.push_back(calls[i].substr(0, calls[i].find(" -> ")));
    EXPECT_EQ(leadingParts, seen);

    for (const std::string& path : {trace, simulatorTrace, directSimulatorTrace})
        std::remove(path.c_str());
}

TEST(TracerForwarding, TracesToStandardErrorWhenTheTraceFileCannotBeOpened) {
    const std::string trace = temporaryPath("no_such_folder") + "/trace";
    const ChildRun traced = runChild(
        ZEMBRA_PROGRAMMER_CALLS, withLibrary(ZEMBRA_TRACER_PATH, {"QOpenZembra 3", "AGet"}),
        {{"ZEMBRA_TRACE_TARGET", ZEMBRA_SIMULATOR_PATH}, {"ZEMBRA_TRACE_FILE", trace}});
    // The -7 is what the caller's variable held before the call; AGet returned 0 and stored
    // nothing over it.
    EXPECT_EQ(traced.outputLines,
              (std::vector<std::string>{"QOpenZembra 3 = 1", "AGet = 0 value -7"}));
    ASSERT_FALSE(traced.errorLines.empty());
    EXPECT_NE(traced.errorLines[0].find("cannot open the trace file " + trace), std::string::npos)
        << traced.errorLines[0];
    // The first line is the report about the file, so the trace proper begins at the second.
    EXPECT_EQ(withoutDurations({traced.errorLines.begin() + 1, traced.errorLines.end()}),
              (std::vector<std::string>{"QOpenZembra 3 -> 1", "AGet -> 0 value none"}));
}

} // namespace
