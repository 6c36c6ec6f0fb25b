// A target that stores less, or more, than it says: the caller gets exactly what the target
// stored, no more than the capacity, and the trace reports what was not stored as "none".

#include "child_process.h"
#include "trace_lines.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Stores less, or more, than it says; takes 20 ms over QCheckGoButton.
const std::string misbehaviour = "AGet=store-nothing,AGetProgList=store-wrong,QCheckGoButton=slow";

TEST(TracerWithAMisbehavingTarget, HandsOnOnlyWhatWasStored) {
    const std::vector<std::string> calls = {
        "AGet",           // 1, stores nothing
        "AGetProgList 2", // count 5 above the capacity, both entries stored
        "AGetProgList 3", // 1, stores an entry but no count
        "AGetProgList 4", // count 3, the second entry not stored, one stored past the count
        "AGetProgList 0", // count 1, room for none
        "AGetProgList 70000",
        "QOpenZembra 7",
        "QCheckSupplyVoltage",
        "QShiftByte_OutIn 5 3 2",
        "QCheckGoButton", // takes 20 ms
    };
    std::vector<std::string> arguments = {ZEMBRA_MISBEHAVING_PATH};
    arguments.insert(arguments.end(), calls.begin(), calls.end());
    const ChildRun direct =
        runChild(ZEMBRA_PROGRAMMER_CALLS, arguments, {{"ZEMBRA_MISBEHAVE", misbehaviour}});
    ASSERT_EQ(direct.exitCode, 0) << testing::PrintToString(direct.output);

    const std::string trace = temporaryPath("trace");
    arguments[0] = ZEMBRA_TRACER_PATH;
    const ChildRun traced = runChild(ZEMBRA_PROGRAMMER_CALLS, arguments,
                                     {{"ZEMBRA_TRACE_TARGET", ZEMBRA_MISBEHAVING_PATH},
                                      {"ZEMBRA_TRACE_FILE", trace},
                                      {"ZEMBRA_MISBEHAVE", misbehaviour}});
    EXPECT_EQ(traced.exitCode, 0);
    EXPECT_EQ(traced.errors, std::vector<std::string>());
    EXPECT_EQ(traced.output, direct.output) << "the caller sees what it sees without the tracer";

    const std::vector<std::string> expected = {
        "AGet -> 1 value none",
        "AGetProgList 2 -> 1 count 5 entries 00000A 00000B",
        "AGetProgList 3 -> 1 count none",
        "AGetProgList 4 -> 1 count 3 entries 00000A none 00000C",
        "AGetProgList 0 -> 7 count 1",
        "AGetProgList 70000 -> 7 unchecked",
        "QOpenZembra 7 -> 21",
        "QCheckSupplyVoltage -> -123456",
        "QShiftByte_OutIn 5 3 2 -> 50302",
        "QCheckGoButton -> 14",
    };
    const std::vector<std::string> lines = fileLines(trace);
    EXPECT_EQ(withoutDurations(lines), expected);

    ASSERT_FALSE(lines.empty());
    const long long microseconds = std::stoll(lines.back().substr(lines.back().rfind(' ') + 1));
    EXPECT_GE(microseconds, 20000) << lines.back();
    EXPECT_LT(microseconds, 2000000) << lines.back();
    std::remove(trace.c_str());
}

// A call that faults or ends the process never returns to the tracer: its name and arguments
// are in the trace all the same.
TEST(TracerWithAMisbehavingTarget, LeavesTheCallThatNeverReturned) {
    for (const std::string call : {"QSetActiveLED 99", "QPoweronVdd 99"}) {
        SCOPED_TRACE(call);
        const std::string trace = temporaryPath("unfinished_trace");
        const ChildRun run = runChild(
            ZEMBRA_PROGRAMMER_CALLS, {ZEMBRA_TRACER_PATH, "QOpenZembra 7", call, "QCloseZembra"},
            {{"ZEMBRA_TRACE_TARGET", ZEMBRA_MISBEHAVING_PATH},
             {"ZEMBRA_TRACE_FILE", trace},
             {"ZEMBRA_MISBEHAVE", "QSetActiveLED=bad-read,QPoweronVdd=exit:3"}});
        EXPECT_NE(run.exitCode, 0);
        std::ifstream file(trace, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        const std::string written = text.str();
        const auto lineEnd = written.find('\n');
        ASSERT_NE(lineEnd, std::string::npos) << written;
        EXPECT_EQ(withoutDurations({written.substr(0, lineEnd)}),
                  std::vector<std::string>{"QOpenZembra 7 -> 21"});
        EXPECT_EQ(written.substr(lineEnd + 1), call);
        std::remove(trace.c_str());
    }
}

} // namespace
