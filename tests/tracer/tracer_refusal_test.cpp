// Targets the tracer can't forward to: every call is traced as not forwarded and fails, its
// fault saying why, so that the program shows it rather than answers of 0.

#include "tests/support/child_process.h"
#include "tests/support/file_lines.h"
#include "tests/support/trace_lines.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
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
    bool traceFile = true;             // ZEMBRA_TRACE_FILE is set; else the trace goes beside
                                       // the tracer
    bool alone = false;    // the tracer is a copy in traced/ of a folder with no library in it
    std::size_t cutTo = 0; // the target is a copy of the first cutTo bytes of it
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

// Unset, the target is the library above the tracer's folder (/lone/traced/..), and here none.
const std::string unsetReason =
    "ZEMBRA_TRACE_TARGET is not set, and there is no libzembra.so to pass the calls on to in " +
    testing::TempDir();

// Must stay above the table, which copies it while being initialized; within one source file such
// objects are initialized in order of definition.
const std::string missingLibrary = testing::TempDir() + "no_such_folder/libzembra.so";

const Refusal refusals[] = {
    {"Unset", std::nullopt, {unsetReason}, false, true, true},
    {"UnsetTracingBesideTheTracer", std::nullopt, {unsetReason}, false, false, true},
    {"Empty", "", {unsetReason}, false, true, true},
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
    {"CutShort",
     ZEMBRA_SIMULATOR_PATH,
     {"cannot load the programmer library ", ": it is cut short: 4000 bytes, its segments need "},
     false,
     true,
     false,
     4000},
};

class TracerRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(TracerRefusal, ForwardsNothing) {
    const Refusal& refusal = GetParam();
    Environment environment;
    const std::string link = temporaryPath("libzembra.so");
    if (refusal.target) {
        environment["ZEMBRA_TRACE_TARGET"] = *refusal.target;
        if (refusal.cutTo) {
            writeFile(link, fileText(*refusal.target).substr(0, refusal.cutTo));
            environment["ZEMBRA_TRACE_TARGET"] = link;
        }
        if (refusal.throughLink) {
            ASSERT_EQ(symlink(refusal.target->c_str(), link.c_str()), 0);
            environment["ZEMBRA_TRACE_TARGET"] = link;
        }
    }
    std::string trace = temporaryPath("trace");
    std::string tracer = ZEMBRA_TRACER_PATH;
    const std::string lone = temporaryPath("lone");
    if (refusal.alone) {
        ASSERT_EQ(mkdir(lone.c_str(), 0700), 0);
        ASSERT_EQ(mkdir((lone + "/traced").c_str(), 0700), 0);
        tracer = lone + "/traced/libzembra.so";
        writeFile(tracer, fileText(ZEMBRA_TRACER_PATH));
    }
    if (refusal.traceFile)
        environment["ZEMBRA_TRACE_FILE"] = trace;
    else
        trace = lone + "/traced/zembra.trace";
    environment["LD_LIBRARY_PATH"] = std::nullopt;

    const std::vector<std::string> calls = {
        "QOpenZembra -1", "QCloseZembra",        "QSetActiveLED 2",
        "QPoweronVdd 5",  "QPoweroffVdd",        "QSetPins 85",
        "QGetPins",       "QShiftByte 165 1",    "QShiftByte_OutIn 421 3 2",
        "QCheckGoButton", "QCheckSupplyVoltage", "AGet",
        "AGetProgList 2",
    };
    std::vector<std::string> arguments = {"--say-faults", tracer};
    arguments.insert(arguments.end(), calls.begin(), calls.end());
    const ChildRun run = runChild(ZEMBRA_PROGRAMMER_CALLS, arguments, environment);

    EXPECT_EQ(run.exitCode, 0);
    std::vector<std::string> expectedOutput;
    std::vector<std::string> expectedTrace;
    for (const std::string& call : calls) {
        expectedTrace.push_back(call + " -> not forwarded");
        expectedOutput.push_back(call + " = fault");
    }
    EXPECT_EQ(run.outputLines, expectedOutput) << "every call fails";

    // Each call's fault, as the window's box shows it, says why.
    ASSERT_EQ(run.errorLines.size(), calls.size()) << testing::PrintToString(run.errorLines);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const std::string& line = run.errorLines[i];
        const std::string entryPoint = calls[i].substr(0, calls[i].find(' '));
        EXPECT_EQ(line.rfind(entryPoint + ": the library threw an exception: zembra tracer: ", 0),
                  0u)
            << line;
        for (const std::string& part : refusal.reason)
            EXPECT_NE(line.find(part), std::string::npos) << part << "\nnot in: " << line;
        EXPECT_NE(line.find("; calls are not forwarded"), std::string::npos) << line;
    }
    EXPECT_EQ(callLines(fileLines(trace)), expectedTrace);

    std::remove(trace.c_str());
    std::remove(link.c_str());
    if (refusal.alone) {
        std::remove(tracer.c_str());
        rmdir((lone + "/traced").c_str());
        rmdir(lone.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, TracerRefusal, testing::ValuesIn(refusals),
                         [](const testing::TestParamInfo<Refusal>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
