// The real zembra_replay's own input and output under trouble: standard output that can't be
// written, standard descriptors closed, input that never ends, and the memory a long trace takes.

#include "tests/support/child_process.h"
#include "tests/support/trace_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace zembra::testing;

namespace {

const std::string replayProgram = ZEMBRA_REPLAY_PATH;

// The simulator beside the replay, tracing every call it gets to simulatorTrace.
Environment simulatorEnvironment(const std::string& simulatorTrace) {
    return {
        {"ZEMBRA_SIM_TRACE", simulatorTrace.empty() ? std::nullopt : std::optional(simulatorTrace)},
        {"ZEMBRA_TRACE_TARGET", std::nullopt},
        {"ZEMBRA_TRACE_FILE", std::nullopt},
        {"LD_LIBRARY_PATH", std::nullopt},
    };
}

std::string threeCalls() {
    const std::string input = temporaryPath("three.trace");
    writeFile(input, "QOpenZembra -1\nQGetPins\nQCloseZembra\n");
    return input;
}

// A write that fails ends the replay at once with a status of its own and one line that says
// why: no further call is made, and no signal ends the process.
TEST(ReplayStreams, AFailedWriteEndsTheReplayWithItsOwnStatus) {
    const struct {
        const char* what;
        Destination output;
        Destination errors;
        std::vector<std::string> arguments; // after the input's
        std::string firstError;             // empty: no line can be written
    } cases[] = {
        {"a reader gone", {Destination::goneReader}, {}, {}, "zembra_replay: cannot write "},
#ifdef _WIN32
        // Wine's view of the disk that is always full; skipped where there is none.
        {"a full disk",
         {Destination::file, "Z:\\dev\\full"},
         {},
         {},
         "zembra_replay: cannot write standard output: "},
#else
        {"a full disk",
         {Destination::file, "/dev/full"},
         {},
         {},
         "zembra_replay: cannot write standard output: No space left on device; no further call "
         "is made"},
        {"standard error on a full disk", {}, {Destination::file, "/dev/full"}, {"--check"}, ""},
#endif
        {"standard error's reader gone", {}, {Destination::goneReader}, {"--check"}, ""},
    };
    for (const auto& c : cases) {
        if (c.output.kind == Destination::file) {
            std::FILE* device = std::fopen(c.output.path.c_str(), "ab");
            if (!device)
                continue;
            std::fclose(device);
        }
        const std::string simulatorTrace = temporaryPath("failed.simtrace");
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back(threeCalls());
        const ChildRun run =
            runChild(replayProgram, arguments, simulatorEnvironment(simulatorTrace),
                     {std::nullopt, c.output, c.errors});
        EXPECT_EQ(run.exitCode, 4) << c.what;
        if (c.errors.kind == Destination::ownFile) {
            ASSERT_EQ(linesOf(run.errors).size(), 1u) << c.what << ": " << run.errors;
            EXPECT_EQ(run.errors.rfind(c.firstError, 0), 0u) << run.errors;
            EXPECT_NE(run.errors.find("; no further call is made"), std::string::npos)
                << run.errors;
            // The first line's write failed: the second call is not made.
            EXPECT_EQ(linesOf(fileText(simulatorTrace)), std::vector<std::string>{"QOpenZembra -1"})
                << c.what;
        } else {
            // --check of lines without answers: the first problem can't be written.
            EXPECT_EQ(fileText(simulatorTrace), "") << c.what;
        }
    }
}

// Stopped inside a call, as a user stops a replay that hangs (a signal on POSIX, Ctrl-C at the
// console on Windows), the replay still writes the lines of the calls it made, which its buffer
// held.
TEST(ReplayStreams, ReplayStoppedInACallKeepsTheLinesOfTheCallsMade) {
    const std::string input = temporaryPath("stopped.trace");
    writeFile(input, "QOpenZembra -1\nQSetPins 85\nAGet\nQGetPins\nQCloseZembra\n");
    const ChildRun run = runChild(replayProgram, {"--library", ZEMBRA_STOPPED_PATH, input}, {});
#ifdef _WIN32
    EXPECT_EQ(run.exitCode, int(0xC000013A)); // STATUS_CONTROL_C_EXIT, as for any program
#else
    EXPECT_EQ(run.exitCode, -1); // ended by the signal
#endif
    EXPECT_EQ(untimedLines(run.output),
              (std::vector<std::string>{"QOpenZembra -1 -> 1 Tus", "QSetPins 85 -> 1 Tus",
                                        "AGet -> 1 value none Tus"}));
}

TEST(ReplayStreams, HelpThatCannotBeWrittenIsAFailedWrite) {
    const ChildRun run = runChild(replayProgram, {"--help"}, simulatorEnvironment(""),
                                  {std::nullopt, {Destination::goneReader}});
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_EQ(linesOf(run.errors).size(), 1u) << run.errors;
}

#ifndef _WIN32
// Started with standard output and error closed, the replay's lines must not land in the file
// the simulator opens for its trace, which would take their numbers.
TEST(ReplayStreams, ClosedStandardStreamsTakeNoFileOfTheLibrarys) {
    const std::string simulatorTrace = temporaryPath("closed.simtrace");
    const ChildRun run =
        runChild(replayProgram, {threeCalls()}, simulatorEnvironment(simulatorTrace),
                 {std::nullopt, {Destination::closed}, {Destination::closed}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(linesOf(fileText(simulatorTrace)),
              (std::vector<std::string>{"QOpenZembra -1", "QGetPins", "QCloseZembra"}));
}

TEST(ReplayStreams, InputThatNeverEndsIsRefusedInOneLine) {
    const std::string simulatorTrace = temporaryPath("zero.simtrace");
    for (const char* input : {"/dev/zero", "-"}) {
        const ChildRun run =
            runChild(replayProgram, {input}, simulatorEnvironment(simulatorTrace), {"/dev/zero"});
        EXPECT_EQ(run.exitCode, 2) << input;
        EXPECT_EQ(linesOf(run.errors),
                  std::vector<std::string>{std::string(input[0] == '-' ? "<stdin>" : input) +
                                           ": line 1 is longer than 1 MiB; no trace line is "
                                           "that long"})
            << input;
        EXPECT_EQ(fileText(simulatorTrace), "") << input;
    }
}

// A million recorded calls, answers and all, read and held before the first call: the last
// line is bad, so none is made.
TEST(ReplayStreams, AMillionRecordedCallsTakeLittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's own memory would be measured";
#endif
    const std::vector<std::string> session = {
        "QOpenZembra -1 -> 1 12us",
        "AGet -> 1 value 3300 1us",
        "AGetProgList 6 -> 1 count 2 entries 001234 ABCDEF 5us",
        "QShiftByte_OutIn 165 1 -1 -> 0 2us",
        "QGetPins -> 1 3us",
    };
    // As the tracer writes them now too: each call's two lines, which say whose it is and when
    // it started.
    for (const bool withOrigins : {false, true}) {
        SCOPED_TRACE(withOrigins ? "the lines say whose call they are" : "the lines of old");
        // Written piece by piece: the memory of this process counts as the child's until it
        // starts the replay.
        const std::string input = temporaryPath("million.trace");
        std::FILE* file = std::fopen(input.c_str(), "wb");
        ASSERT_TRUE(file);
        for (int i = 0; i < 1'000'000; ++i) {
            const std::string& line = session[i % session.size()];
            if (withOrigins)
                std::fprintf(file, "@4242 %d +%d.%06d %s ...\n@4242 %d +%d.%06d %s\n", i + 1,
                             i / 1000, i % 1000 * 1000, line.substr(0, line.find(" -> ")).c_str(),
                             i + 1, i / 1000, i % 1000 * 1000, line.c_str());
            else
                std::fprintf(file, "%s\n", line.c_str());
        }
        std::fprintf(file, "QSetPin 85 -> 1 3us\n");
        std::fclose(file);
        const ChildRun run = runChild(replayProgram, {"--check", input}, simulatorEnvironment(""));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(linesOf(run.errors).size(), 1u);
        EXPECT_LT(largestChildMemoryKiB(), 32 * 1024);
        std::remove(input.c_str());
    }
}
#endif

} // namespace
