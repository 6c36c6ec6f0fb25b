// A target that stores less, or more, than it says: the caller gets exactly what the target
// stored, no more than the capacity, and the trace reports what was not stored as "none".

#include "tests/support/child_process.h"
#include "tests/support/file_lines.h"
#include "tests/support/trace_lines.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace zembra::testing;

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
    ASSERT_EQ(direct.exitCode, 0) << testing::PrintToString(direct.outputLines);

    const std::string trace = temporaryPath("trace");
    arguments[0] = ZEMBRA_TRACER_PATH;
    const ChildRun traced = runChild(ZEMBRA_PROGRAMMER_CALLS, arguments,
                                     {{"ZEMBRA_TRACE_TARGET", ZEMBRA_MISBEHAVING_PATH},
                                      {"ZEMBRA_TRACE_FILE", trace},
                                      {"ZEMBRA_MISBEHAVE", misbehaviour}});
    EXPECT_EQ(traced.exitCode, 0);
    EXPECT_EQ(traced.errorLines, std::vector<std::string>());
    EXPECT_EQ(traced.outputLines, direct.outputLines)
        << "the caller sees what it sees without the tracer";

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

// A call that never returns to the tracer still leaves its name and arguments, on a whole line
// of its own; one that the program jumped out of, or that ended the process by exit, is said to
// be so before anything else; one whose target tried to end the process through its imports says
// so, whether the program then stops it or not.
TEST(TracerWithAMisbehavingTarget, LeavesTheCallThatNeverReturned) {
    const struct {
        const char* name;
        std::vector<std::string> calls;
        std::vector<std::string> lines; // without durations
    } cases[] = {
        {"a fault that ends the process",
         {"--unguarded", "QOpenZembra 7", "QSetActiveLED 99", "QCloseZembra"},
         {"QOpenZembra 7 ...", "QOpenZembra 7 -> 21", "QSetActiveLED 99 ..."}},
        {"an exit inside the call that ends the process",
         {"QOpenZembra 7", "QPoweroffVdd", "QCloseZembra"},
         {"QOpenZembra 7 ...", "QOpenZembra 7 -> 21", "QPoweroffVdd ...",
          "QPoweroffVdd -> did not return"}},
        {"an exit inside the call that the program stops",
         {"QOpenZembra 7", "QPoweronVdd 99", "QCloseZembra"},
         {"QOpenZembra 7 ...", "QOpenZembra 7 -> 21", "QPoweronVdd 99 ...",
          "QPoweronVdd 99 -> tried to end the process (exit 3)", "QCloseZembra ...",
          "QCloseZembra -> 11"}},
        {"an exit inside an unguarded call",
         {"--unguarded", "QPoweronVdd 99", "QCloseZembra"},
         {"QPoweronVdd 99 ...", "QPoweronVdd 99 -> tried to end the process (exit 3)"}},
        {"a fault that the program catches",
         {"QSetActiveLED 99", "QCloseZembra", "QSetActiveLED 99"},
         {"QSetActiveLED 99 ...", "QSetActiveLED 99 -> did not return", "QCloseZembra ...",
          "QCloseZembra -> 11", "QSetActiveLED 99 ...", "QSetActiveLED 99 -> did not return"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string trace = temporaryPath("unfinished_trace");
        std::vector<std::string> arguments = c.calls;
        const bool unguarded = arguments.front() == "--unguarded";
        arguments.insert(arguments.begin() + (unguarded ? 1 : 0), ZEMBRA_TRACER_PATH);
        const ChildRun run =
            runChild(ZEMBRA_PROGRAMMER_CALLS, arguments,
                     {{"ZEMBRA_TRACE_TARGET", ZEMBRA_MISBEHAVING_PATH},
                      {"ZEMBRA_TRACE_FILE", trace},
                      {"ZEMBRA_MISBEHAVE", "QSetActiveLED=bad-read,QPoweronVdd=exit:3,"
                                           "QPoweroffVdd=exit-looked-up:3"}});
        EXPECT_EQ(withoutDurations(fileLines(trace), StartedLines::kept), c.lines);
        std::ifstream file(trace, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        EXPECT_EQ(text.str().back(), '\n') << "the last line is whole";
        std::remove(trace.c_str());
    }
}

} // namespace
