// The real zembra_replay against the real simulator, the tracer and the misbehaving library: a
// session recorded through the tracer replayed and checked, bad input refused before any call,
// and a call that faults reported with its line.

#include "device/library_binding.h"
#include "process/full_path.h"
#include "tests/support/child_process.h"
#include "tests/support/trace_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace zembra::testing;

namespace {

const std::string replayProgram = ZEMBRA_REPLAY_PATH;

// A session as a person might click it, as the simulator's trace writes its calls.
const std::vector<std::string> handSession = {
    "QOpenZembra -1",
    "QCheckSupplyVoltage",
    "AGet",
    "AGet",
    "AGetProgList 6",
    "AGetProgList 1",
    "AGetProgList 0",
    "AGetProgList 65536",
    "QSetPins 86",
    "QGetPins",
    "AGet",
    "QShiftByte 165 3",
    "QShiftByte_OutIn 165 1 -1",
    "AGet",
    "QCheckGoButton",
    "AGet",
    "QSetActiveLED -1",
    "QPoweronVdd 10000",
    "QPoweroffVdd",
    "QCloseZembra",
};

std::string textOf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The simulator as the session found it, tracing to simulatorTrace; nothing else of ours set,
// so the program binds by its own rules: the library beside it.
Environment simulatorEnvironment(const std::string& simulatorTrace) {
    return {
        {"ZEMBRA_SIM_PROGRAMMERS", "001234,ABCDEF"},
        {"ZEMBRA_SIM_SUPPLY_MV", "3300"},
        {"ZEMBRA_SIM_GO", "1"},
        {"ZEMBRA_SIM_TRACE", simulatorTrace.empty() ? std::nullopt : std::optional(simulatorTrace)},
        {"ZEMBRA_TRACE_TARGET", std::nullopt},
        {"ZEMBRA_TRACE_FILE", std::nullopt},
        {"ZEMBRA_MISBEHAVE", std::nullopt},
        {"LD_LIBRARY_PATH", std::nullopt},
    };
}

// The lines of a trace without those the tracer writes before forwarding a call ("CALL ...").
std::vector<std::string> endedLines(const std::string& trace) {
    std::vector<std::string> ended;
    for (const std::string& line : untimedLines(trace))
        if (line.size() < 4 || line.compare(line.size() - 4, 4, " ...") != 0)
            ended.push_back(line);
    return ended;
}

// The hand session recorded by the tracer in front of the simulator.
std::string recordedSession() {
    const std::string session = temporaryPath("hand.simtrace");
    writeFile(session, "# clicked by hand\n\n" + textOf(handSession));
    const std::string recording = temporaryPath("hand.trace");
    auto environment = simulatorEnvironment("");
    environment["ZEMBRA_TRACE_TARGET"] = zembra::process::fullPath(ZEMBRA_SIMULATOR_PATH);
    environment["ZEMBRA_TRACE_FILE"] = recording;
    const ChildRun run =
        runChild(replayProgram, {"--library", ZEMBRA_TRACER_PATH, session}, environment);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(endedLines(fileText(recording)).size(), handSession.size());
    return recording;
}

TEST(ReplayProgram, ReplaysARecordedTraceMakingTheSameCalls) {
    const std::string recording = recordedSession();
    const std::string simulatorTrace = temporaryPath("replayed.simtrace");
    const ChildRun run = runChild(replayProgram, {recording}, simulatorEnvironment(simulatorTrace));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(linesOf(run.errors), std::vector<std::string>{});
    EXPECT_EQ(linesOf(fileText(simulatorTrace)), handSession);
    // The same simulator answers the same: the replay's lines are the recording's.
    EXPECT_EQ(untimedLines(run.output), endedLines(fileText(recording)));
}

// Two processes traced into one file at once: their lines interleave, and each call's two
// lines are still paired, whatever came between them.
TEST(ReplayProgram, PairsTheLinesOfTwoProcessesSharingOneTrace) {
    constexpr int callsEach = 20000;
    std::vector<std::string> calls;
    for (int i = 0; i < callsEach; ++i)
        calls.push_back(i % 2 ? "QSetPins " + std::to_string(i % 256) : "AGet");
    const std::string session = temporaryPath("many.simtrace");
    writeFile(session, textOf(calls));
    const std::string shared = temporaryPath("shared.trace");
    auto environment = simulatorEnvironment("");
    environment["ZEMBRA_TRACE_TARGET"] = zembra::process::fullPath(ZEMBRA_SIMULATOR_PATH);
    environment["ZEMBRA_TRACE_FILE"] = shared;
    std::vector<std::thread> processes;
    for (int process = 0; process < 2; ++process)
        processes.emplace_back([&] {
            const ChildRun run =
                runChild(replayProgram, {"--library", ZEMBRA_TRACER_PATH, session}, environment);
            EXPECT_EQ(run.exitCode, 0) << run.errors;
        });
    for (std::thread& process : processes)
        process.join();

    const ChildRun run = runChild(replayProgram, {"--check", shared}, simulatorEnvironment(""));
    EXPECT_EQ(run.exitCode, 0) << run.errors.substr(0, 2000);
    EXPECT_EQ(linesOf(run.output).size(), std::size_t(2 * callsEach));
    EXPECT_EQ(linesOf(run.errors), std::vector<std::string>{});
    std::remove(session.c_str());
    std::remove(shared.c_str());
}

// A recording cut short at any byte of a line, as by a full disk, and then a new session: the
// cut line is named and made as no call, and the rest are made; with --check it differs.
TEST(ReplayProgram, NamesALineCutShortAndMakesTheRest) {
    const std::string recording = recordedSession();
    const std::vector<std::string> recorded = linesOf(fileText(recording));
    std::size_t cut = 0; // the tracer's line of QSetPins 86 before it is forwarded
    while (cut < recorded.size() && withoutOrigin(recorded[cut]) != "QSetPins 86 ...")
        ++cut;
    ASSERT_LT(cut, recorded.size());
    const std::string& line = recorded[cut];
    for (std::size_t length = 1; length <= line.size(); ++length) {
        SCOPED_TRACE("cut after " + std::to_string(length) + " bytes: " + line.substr(0, length));
        std::string text;
        for (std::size_t i = 0; i < cut; ++i)
            text += recorded[i] + "\n";
        text += line.substr(0, length);
        const std::string damaged = temporaryPath("cut.trace");
        writeFile(damaged, text);
        // The next session appends one call, QCloseZembra.
        auto environment = simulatorEnvironment("");
        environment["ZEMBRA_TRACE_TARGET"] = zembra::process::fullPath(ZEMBRA_SIMULATOR_PATH);
        environment["ZEMBRA_TRACE_FILE"] = damaged;
        const std::string close = temporaryPath("close.simtrace");
        writeFile(close, "QCloseZembra\n");
        ASSERT_EQ(
            runChild(replayProgram, {"--library", ZEMBRA_TRACER_PATH, close}, environment).exitCode,
            0);

        const std::string simulatorTrace = temporaryPath("cut.simtrace");
        const ChildRun run =
            runChild(replayProgram, {"--check", damaged}, simulatorEnvironment(simulatorTrace));
        EXPECT_EQ(run.exitCode, 1) << run.errors;
        EXPECT_EQ(linesOf(run.errors),
                  std::vector<std::string>{zembra::process::fullPath(damaged) + ":" +
                                           std::to_string(cut + 1) +
                                           ": the line was cut short when it was recorded"});
        std::vector<std::string> made(
            handSession.begin(), std::find(handSession.begin(), handSession.end(), "QSetPins 86"));
        made.push_back("QCloseZembra");
        EXPECT_EQ(linesOf(fileText(simulatorTrace)), made);
        if (length == 1) {
            // Without --check it is said all the same, and is no failure.
            const ChildRun unchecked = runChild(replayProgram, {damaged}, simulatorEnvironment(""));
            EXPECT_EQ(unchecked.exitCode, 0) << unchecked.errors;
            EXPECT_EQ(linesOf(unchecked.errors), linesOf(run.errors));
        }
        for (const std::string& path : {damaged, close, simulatorTrace})
            std::remove(path.c_str());
        if (::testing::Test::HasFailure())
            break;
    }
}

// The simulator at its defaults (another supply, another list, the Go button not held),
// answering as the recording did: the recorded session checks as recorded without its board.
// A call the recording did not make is said once, and the model answers from then on.
TEST(ReplayProgram, RunsARecordedSessionOnTheSimulatorAnsweringAsRecorded) {
    const std::string recording = recordedSession();
    auto environment = simulatorEnvironment("");
    environment["ZEMBRA_SIM_PROGRAMMERS"] = std::nullopt;
    environment["ZEMBRA_SIM_SUPPLY_MV"] = std::nullopt;
    environment["ZEMBRA_SIM_GO"] = std::nullopt;
    const ChildRun model = runChild(replayProgram, {"--check", recording}, environment);
    EXPECT_EQ(model.exitCode, 1) << "the model alone answers otherwise";

    environment["ZEMBRA_SIM_ANSWERS"] = recording;
    const ChildRun answered = runChild(replayProgram, {"--check", recording}, environment);
    EXPECT_EQ(answered.exitCode, 0) << answered.errors;
    EXPECT_EQ(linesOf(answered.errors), std::vector<std::string>{});

    // The session with QSetPins 86 made as QSetPins 85.
    std::vector<std::string> changed;
    for (const std::string& line : linesOf(fileText(recording))) {
        const std::string call = withoutOrigin(line);
        changed.push_back(call.compare(0, 12, "QSetPins 86 ") == 0
                              ? line.substr(0, line.size() - call.size()) + "QSetPins 85 " +
                                    call.substr(12)
                              : line);
    }
    const std::string other = temporaryPath("other.trace");
    writeFile(other, textOf(changed));
    const ChildRun run = runChild(replayProgram, {"--check", other}, environment);
    EXPECT_EQ(run.exitCode, 1) << "the model tells the Go button is not held";
    std::vector<std::string> said;
    for (const std::string& line : linesOf(run.errors))
        if (line.compare(0, 18, "zembra simulator: ") == 0)
            said.push_back(line);
    std::size_t recordedLine = 0;
    const std::vector<std::string> lines = linesOf(fileText(recording));
    while (recordedLine < lines.size() &&
           untimedLine(withoutOrigin(lines[recordedLine])) != "QSetPins 86 -> 1 Tus")
        ++recordedLine;
    EXPECT_EQ(said, std::vector<std::string>{
                        "zembra simulator: call 9, QSetPins 85, is not the next call of "
                        "ZEMBRA_SIM_ANSWERS=" +
                        recording + ", QSetPins 86 (line " + std::to_string(recordedLine + 1) +
                        "); the model answers from now on"});
}

TEST(ReplayProgram, CheckPassesAgainstTheSimulatorAndFailsWhereAnAnswerChanged) {
    const std::string recording = recordedSession();
    const ChildRun passed =
        runChild(replayProgram, {"--check", recording}, simulatorEnvironment(""));
    EXPECT_EQ(passed.exitCode, 0) << passed.errors;
    EXPECT_EQ(linesOf(passed.errors), std::vector<std::string>{});

    // The board now reads 3.301 V: the first AGet, after QCheckSupplyVoltage.
    std::vector<std::string> lines = linesOf(fileText(recording));
    std::size_t get = 0;
    while (get < lines.size() &&
           untimedLine(withoutOrigin(lines[get])) != "AGet -> 1 value 3300 Tus")
        ++get;
    ASSERT_LT(get, lines.size());
    // The line keeps whose call it is.
    lines[get] = lines[get].substr(0, lines[get].size() - withoutOrigin(lines[get]).size()) +
                 "AGet -> 1 value 3301 7us";
    const std::string changed = temporaryPath("changed.trace");
    writeFile(changed, textOf(lines));
    // Read from standard input this time.
    const ChildRun failed =
        runChild(replayProgram, {"--check", "-"}, simulatorEnvironment(""), {changed});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(
        linesOf(failed.errors),
        std::vector<std::string>{std::to_string(get + 1) + ": expected value 3301 got value 3300"});
    EXPECT_EQ(linesOf(failed.output).size(), handSession.size());
}

TEST(ReplayProgram, BadLinesAreReportedAndNothingIsCalled) {
    const struct {
        std::string line;
        std::string problem;
    } cases[] = {
        {"QSetPin 85", "\"QSetPin\" is not an entry point of the programmer library"},
        {"QShiftByte 165", "QShiftByte takes 2 arguments, not 1"},
        {"QSetPins 0x56", "argument 1 of QSetPins, \"0x56\", is not a decimal integer"},
        {"QSetPins 4294967295",
         "argument 1 of QSetPins, \"4294967295\", does not fit a signed 32-bit integer"},
        {"AGetProgList -1", "the capacity -1 is below 0"},
        {"AGetProgList 65537", "the capacity 65537 is above 65536"},
    };
    for (const auto& c : cases) {
        const std::string input = temporaryPath("bad.trace");
        writeFile(input, "QOpenZembra -1\n" + c.line + "\nQCloseZembra\n");
        const std::string simulatorTrace = temporaryPath("bad.simtrace");
        const ChildRun run = runChild(replayProgram, {input}, simulatorEnvironment(simulatorTrace));
        EXPECT_EQ(run.exitCode, 2) << c.line;
        EXPECT_EQ(linesOf(run.errors), std::vector<std::string>{input + ":2: " + c.problem})
            << c.line;
        EXPECT_EQ(run.output, "") << c.line;
        EXPECT_EQ(fileText(simulatorTrace), "") << c.line;
    }
}

// The first 4000 bytes of the simulator, as a partial copy holds them.
std::string simulatorCutShort() {
    const std::string path = temporaryPath(zembra::device::programmerLibraryName);
    writeFile(path, fileText(ZEMBRA_SIMULATOR_PATH).substr(0, 4000));
    return path;
}

TEST(ReplayProgram, AnUnreadableInputOrALibraryNotBoundGivesOneLine) {
    const std::string input = temporaryPath("good.trace");
    writeFile(input, "QOpenZembra -1\n");
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::string saying = {}; // a part of the line
    } cases[] = {
        {"no such input", {temporaryPath("missing.trace")}},
        {"no such library", {"--library", temporaryPath("missing_library"), input}},
        {"an incomplete library", {"--library", ZEMBRA_BROKEN_SIMULATOR_PATH, input}},
        {"a library cut short",
         {"--library", simulatorCutShort(), input},
         " is cut short: 4000 bytes, its "},
    };
    for (const auto& c : cases) {
        const std::string simulatorTrace = temporaryPath("unread.simtrace");
        const ChildRun run =
            runChild(replayProgram, c.arguments, simulatorEnvironment(simulatorTrace));
        EXPECT_EQ(run.exitCode, 2) << c.what;
        EXPECT_EQ(linesOf(run.errors).size(), 1u) << c.what << ": " << run.errors;
        EXPECT_NE(run.errors.find(c.saying), std::string::npos) << c.what << ": " << run.errors;
        EXPECT_EQ(run.output, "") << c.what;
        EXPECT_EQ(fileText(simulatorTrace), "") << c.what;
    }
}

// The misbehaving library: each case's session makes one good call, then the one that
// misbehaves, then one that must not be made.
TEST(ReplayProgram, ACallThatMisbehavesIsReportedWithItsLine) {
    const struct {
        std::string misbehaviour;
        std::string call;
        int status;
        std::string problem; // how the first line on standard error begins, after the file
    } cases[] = {
        {"QGetPins=bad-read", "QGetPins", 3,
         ":2: QGetPins: invalid memory access at address 0x10 (in the call QGetPins)"},
        {"QShiftByte=divide-by-zero", "QShiftByte 7 1", 3,
         ":2: QShiftByte: integer division by zero (in the call QShiftByte 7 1)"},
        {"QSetPins=illegal-instruction", "QSetPins 85", 3,
         ":2: QSetPins: illegal instruction at address 0x"},
        {"QShiftByte=breakpoint", "QShiftByte 7 1", 3, ":2: QShiftByte: breakpoint"},
        {"QShiftByte=abort", "QShiftByte 7 1", 3,
         ":2: QShiftByte: the library called abort (in the call QShiftByte 7 1)"},
        {"AGetProgList=overrun:1", "AGetProgList 6", 3,
         ":2: AGetProgList: wrote 1 entry past the capacity of 6 (in the call AGetProgList 6)"},
        {"QCheckGoButton=exit:7", "QCheckGoButton", 3,
         ":2: QCheckGoButton: the library tried to end the process (exit 7) (in the call "
         "QCheckGoButton)"},
        {"QCheckGoButton=_exit:7", "QCheckGoButton", 3,
         ":2: QCheckGoButton: the library tried to end the process (_exit 7) (in the call "
         "QCheckGoButton)"},
        // An end that passes by the library's imports is not stopped: the process ends during
        // the call, which the replay names.
        {"QCheckGoButton=exit-looked-up:7", "QCheckGoButton", 7,
         ":2: QCheckGoButton: the library ended the process during the call"},
#ifdef _WIN32
        {"QCheckGoButton=exit-process:7", "QCheckGoButton", 3,
         ":2: QCheckGoButton: the library tried to end the process (ExitProcess 7) (in the call "
         "QCheckGoButton)"},
        {"QCheckGoButton=terminate-process:7", "QCheckGoButton", 3,
         ":2: QCheckGoButton: the library tried to end the process (TerminateProcess 7) (in the "
         "call QCheckGoButton)"},
        {"QShiftByte=stack-overflow", "QShiftByte 7 1", 3,
         ":2: QShiftByte: stack overflow (in the call QShiftByte 7 1)"},
        {"QShiftByte=raise:0xE06D7363", "QShiftByte 7 1", 3,
         ":2: QShiftByte: the library threw a C++ exception of Microsoft's runtime (exception "
         "0xE06D7363) (in the call QShiftByte 7 1)"},
        // A C++ runtime linked into the library has exceptions of its own, which end in abort().
        {"QShiftByte=throw", "QShiftByte 7 1", 3,
         ":2: QShiftByte: the library called abort (in the call QShiftByte 7 1)"},
#else
        {"QCheckGoButton=quick_exit:7", "QCheckGoButton", 3,
         ":2: QCheckGoButton: the library tried to end the process (quick_exit 7) (in the call "
         "QCheckGoButton)"},
        {"QShiftByte=throw", "QShiftByte 7 1", 3,
         ":2: QShiftByte: the library threw an exception: the programmer is offline (in the call "
         "QShiftByte 7 1)"},
#endif
    };
    for (const auto& c : cases) {
        const std::string input = temporaryPath("misbehaving.trace");
        writeFile(input, "QOpenZembra -1\n" + c.call + "\nAGet\n");
        auto environment = simulatorEnvironment("");
        environment["ZEMBRA_MISBEHAVE"] = c.misbehaviour;
        const ChildRun run =
            runChild(replayProgram, {"--library", ZEMBRA_MISBEHAVING_PATH, input}, environment);
        EXPECT_EQ(run.exitCode, c.status) << c.misbehaviour;
        EXPECT_EQ(untimedLines(run.output), std::vector<std::string>{"QOpenZembra -1 -> -3 Tus"})
            << c.misbehaviour;
        // The binding adds a line of its own for a call that ended the process, and a library's
        // C++ runtime may say something before.
        const std::vector<std::string> errors = linesOf(run.errors);
        const auto first = std::find_if(errors.begin(), errors.end(), [&](const std::string& line) {
            return line.rfind(input + ":", 0) == 0;
        });
        ASSERT_NE(first, errors.end()) << c.misbehaviour << ": " << run.errors;
        EXPECT_EQ(first->rfind(input + c.problem, 0), 0u) << *first;
    }
}

// Through the tracer, an attempt of its target to end the process is stopped as well: the
// replay names it and goes no further, and the tracer's trace says it too.
TEST(ReplayProgram, AnEndOfTheProcessThroughTheTracerIsStoppedAndTraced) {
    const struct {
        const char* misbehaviour;
        std::string attempt;
    } cases[] = {
        {"QCheckGoButton=exit:7", "exit 7"},
#ifdef _WIN32
        {"QCheckGoButton=exit-process:7", "ExitProcess 7"},
#else
        {"QCheckGoButton=_exit:7", "_exit 7"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.misbehaviour);
        const std::string input = temporaryPath("traced_exit.trace");
        const std::string recording = temporaryPath("traced_exit_recorded.trace");
        writeFile(input, "QOpenZembra -1\nQCheckGoButton\nAGet\n");
        writeFile(recording, "");
        auto environment = simulatorEnvironment("");
        environment["ZEMBRA_MISBEHAVE"] = c.misbehaviour;
        environment["ZEMBRA_TRACE_TARGET"] = zembra::process::fullPath(ZEMBRA_MISBEHAVING_PATH);
        environment["ZEMBRA_TRACE_FILE"] = recording;
        const ChildRun run =
            runChild(replayProgram, {"--library", ZEMBRA_TRACER_PATH, input}, environment);
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(untimedLines(run.output), std::vector<std::string>{"QOpenZembra -1 -> -3 Tus"});
        EXPECT_EQ(linesOf(run.errors),
                  std::vector<std::string>{input +
                                           ":2: QCheckGoButton: the library tried to end "
                                           "the process (" +
                                           c.attempt + ") (in the call QCheckGoButton)"});
        const std::vector<std::string> traced = callLines(linesOf(fileText(recording)));
        ASSERT_EQ(traced.size(), 4u) << fileText(recording);
        EXPECT_EQ(traced[2], "QCheckGoButton ...");
        EXPECT_EQ(traced[3], "QCheckGoButton -> tried to end the process (" + c.attempt + ")");
    }
}

#ifdef _WIN32
// The tracer's target cut short: the tracer's one line says so. (On Linux the tracer's own tests
// give it such a target.)
TEST(ReplayProgram, ATracerTargetCutShortIsNamedInTheTracersLine) {
    const std::string input = temporaryPath("traced.trace");
    writeFile(input, "QOpenZembra -1\n");
    auto environment = simulatorEnvironment("");
    const std::string target = zembra::process::fullPath(simulatorCutShort());
    environment["ZEMBRA_TRACE_TARGET"] = target;
    environment["ZEMBRA_TRACE_FILE"] = temporaryPath("cut_short_recorded.trace");
    const ChildRun run =
        runChild(replayProgram, {"--library", ZEMBRA_TRACER_PATH, input}, environment);
    const std::vector<std::string> errors = linesOf(run.errors);
    ASSERT_FALSE(errors.empty());
    const std::string begins = "zembra tracer: cannot load the programmer library " + target +
                               ": " + target + " is cut short: 4000 bytes, its sections need ";
    EXPECT_EQ(errors.front().rfind(begins, 0), 0u) << errors.front();
    EXPECT_NE(errors.front().find("; calls are not forwarded"), std::string::npos)
        << errors.front();
}

// ExitProcess passes by the C runtime's exit hooks: where it is not stopped (the library looked
// it up itself), the binding's own line names the call.
TEST(ReplayProgram, ACallThatEndsTheProcessWithExitProcessIsNamed) {
    const std::string input = temporaryPath("exit_process.trace");
    writeFile(input, "QOpenZembra -1\nQCheckGoButton\nAGet\n");
    auto environment = simulatorEnvironment("");
    environment["ZEMBRA_MISBEHAVE"] = "QCheckGoButton=exit-process-looked-up:7";
    const ChildRun run =
        runChild(replayProgram, {"--library", ZEMBRA_MISBEHAVING_PATH, input}, environment);
    EXPECT_EQ(run.exitCode, 7);
    EXPECT_EQ(untimedLines(run.output), std::vector<std::string>{"QOpenZembra -1 -> -3 Tus"});
    EXPECT_EQ(linesOf(run.errors),
              std::vector<std::string>{
                  "zembra_replay: the programmer library ended the process during QCheckGoButton"});
}

// Bound by their decorated names, the library's calls are made as any; a __cdecl library's call
// with arguments is an error that says so, whether the replay calls it or the tracer forwards it.
TEST(ReplayProgram, ALibraryOfAnotherToolchainIsBoundAndItsConventionChecked) {
    const struct {
        const char* library;
        bool traced;
        int status;
        std::vector<std::string> output;
        std::string problem; // the first line on standard error, after the file
    } cases[] = {
        {ZEMBRA_DECORATED_PATH,
         false,
         0,
         {"QCloseZembra -> 11 Tus", "QShiftByte 2 3 -> 203 Tus"},
         {}},
        {ZEMBRA_DECORATED_PATH,
         true,
         0,
         {"QCloseZembra -> 11 Tus", "QShiftByte 2 3 -> 203 Tus"},
         {}},
        {ZEMBRA_CDECL_PATH,
         false,
         3,
         {"QCloseZembra -> 11 Tus"},
         ":2: QShiftByte: the library does not use the __stdcall calling convention (it left 8 "
         "bytes on the stack) (in the call QShiftByte 2 3)"},
        {ZEMBRA_CDECL_PATH,
         true,
         3,
         {"QCloseZembra -> 11 Tus"},
         ":2: QShiftByte: the library does not use the __stdcall calling convention (it left 8 "
         "bytes on the stack) (in the call QShiftByte 2 3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.library) + (c.traced ? " through the tracer" : ""));
        const std::string input = temporaryPath("vendor_build.trace");
        writeFile(input, "QCloseZembra\nQShiftByte 2 3\n");
        auto environment = simulatorEnvironment("");
        if (c.traced) {
            environment["ZEMBRA_TRACE_TARGET"] = zembra::process::fullPath(c.library);
            environment["ZEMBRA_TRACE_FILE"] = temporaryPath("vendor_build_recorded.trace");
        }
        const ChildRun run =
            runChild(replayProgram, {"--library", c.traced ? ZEMBRA_TRACER_PATH : c.library, input},
                     environment);
        EXPECT_EQ(run.exitCode, c.status);
        EXPECT_EQ(untimedLines(run.output), c.output);
        const std::vector<std::string> errors = linesOf(run.errors);
        if (c.problem.empty()) {
            EXPECT_EQ(errors, std::vector<std::string>());
        } else {
            ASSERT_FALSE(errors.empty());
            EXPECT_EQ(errors.front(), input + c.problem);
        }
    }
}
#endif

} // namespace
