// Targets the tracer can't forward to: one line on standard error says why, and every call
// returns 0, stores nothing and is traced as not forwarded.

#include "tests/support/child_process.h"
#include "tests/support/file_lines.h"
#include "tests/support/trace_lines.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace zembra::testing;

namespace {

struct Refusal {
    const char* name;
    std::optional<std::string> target; // ZEMBRA_TRACE_TARGET, unset when empty
    std::vector<std::string> reason;   // parts of the line on standard error
    bool throughLink = false;          // the target is reached through a symbolic link
    bool traceFile = true;             // ZEMBRA_TRACE_FILE is set
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

const std::string missingLibrary = testing::TempDir() + "no_such_folder/libzembra.so";

const Refusal refusals[] = {
    {"Unset", std::nullopt, {"ZEMBRA_TRACE_TARGET is not set"}},
    {"UnsetTracingToStandardError", std::nullopt, {"ZEMBRA_TRACE_TARGET is not set"}, false, false},
    {"Empty", "", {"ZEMBRA_TRACE_TARGET is not set"}},
    {"NotAFullPath",
     "vendor/libzembra.so",
     {"ZEMBRA_TRACE_TARGET=vendor/libzembra.so is not a full path"}},
    {"MissingFile",
     missingLibrary,
     {"cannot load the programmer library " + missingLibrary + ": ", "No such file"}},
    {"LackingAnEntryPoint",
     ZEMBRA_BROKEN_SIMULATOR_PATH,
     {"the programmer library " ZEMBRA_BROKEN_SIMULATOR_PATH " lacks the entry points: QGetPins;"}},
    {"TheTracerItself",
     ZEMBRA_TRACER_PATH,
     {"ZEMBRA_TRACE_TARGET=" ZEMBRA_TRACER_PATH " leads to the tracer itself"}},
    {"ALinkToTheTracer", ZEMBRA_TRACER_PATH, {"leads to the tracer itself"}, true},
};

class TracerRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(TracerRefusal, ForwardsNothing) {
    const Refusal& refusal = GetParam();
    Environment environment;
    const std::string link = temporaryPath("libzembra.so");
    if (refusal.target) {
        environment["ZEMBRA_TRACE_TARGET"] = *refusal.target;
        if (refusal.throughLink) {
            ASSERT_EQ(symlink(refusal.target->c_str(), link.c_str()), 0);
            environment["ZEMBRA_TRACE_TARGET"] = link;
        }
    }
    const std::string trace = temporaryPath("trace");
    if (refusal.traceFile)
        environment["ZEMBRA_TRACE_FILE"] = trace;

    const std::vector<std::string> calls = {
        "QOpenZembra -1", "QCloseZembra",        "QSetActiveLED 2",
        "QPoweronVdd 5",  "QPoweroffVdd",        "QSetPins 85",
        "QGetPins",       "QShiftByte 165 1",    "QShiftByte_OutIn 421 3 2",
        "QCheckGoButton", "QCheckSupplyVoltage", "AGet",
        "AGetProgList 2",
    };
    std::vector<std::string> arguments = {ZEMBRA_TRACER_PATH};
    arguments.insert(arguments.end(), calls.begin(), calls.end());
    const ChildRun run = runChild(ZEMBRA_PROGRAMMER_CALLS, arguments, environment);

    EXPECT_EQ(run.exitCode, 0);
    std::vector<std::string> expectedOutput;
    std::vector<std::string> expectedTrace;
    for (const std::string& call : calls) {
        expectedTrace.push_back(call + " -> not forwarded");
        expectedOutput.push_back(call + " = 0");
    }
    expectedOutput[11] += " value -7";
    expectedOutput[12] += " count -7 list EEEEEEEE EEEEEEEE guard EEEEEEEE EEEEEEEE";
    EXPECT_EQ(run.outputLines, expectedOutput) << "nothing is stored";

    ASSERT_FALSE(run.errorLines.empty());
    const std::string& line = run.errorLines[0];
    EXPECT_EQ(line.rfind("zembra tracer: ", 0), 0u) << line;
    for (const std::string& part : refusal.reason)
        EXPECT_NE(line.find(part), std::string::npos) << part << "\nnot in: " << line;
    EXPECT_NE(line.find("; calls are not forwarded"), std::string::npos) << line;

    const std::vector<std::string> traced = callLines(
        refusal.traceFile
            ? fileLines(trace)
            : std::vector<std::string>(run.errorLines.begin() + 1, run.errorLines.end()));
    EXPECT_EQ(traced, expectedTrace);
    if (refusal.traceFile) {
        EXPECT_EQ(run.errorLines.size(), 1u) << testing::PrintToString(run.errorLines);
    }

    std::remove(trace.c_str());
    std::remove(link.c_str());
}

INSTANTIATE_TEST_SUITE_P(Targets, TracerRefusal, testing::ValuesIn(refusals),
                         [](const testing::TestParamInfo<Refusal>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
