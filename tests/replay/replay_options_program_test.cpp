// The real zembra_replay's options for a bench and a CI server, end to end against the real
// simulator made to hang, take its time or read another supply: each option's effect seen in
// the simulator's trace, the replay's lines, its status and its report.

#include "process/full_path.h"
#include "tests/support/child_process.h"
#include "tests/support/trace_lines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

using namespace zembra::testing;

namespace {

const std::string replayProgram = ZEMBRA_REPLAY_PATH;

// The simulator beside the replay at its defaults, tracing to simulatorTrace.
Environment simulatorEnvironment(const std::string& simulatorTrace) {
    return {
        {"ZEMBRA_SIM_TRACE", simulatorTrace},
        {"ZEMBRA_TRACE_TARGET", std::nullopt},
        {"ZEMBRA_TRACE_FILE", std::nullopt},
        {"LD_LIBRARY_PATH", std::nullopt},
    };
}

// A session recorded by the tracer on a good board: a supply of 5000 mV.
std::string goodBoardSession() {
    const std::string input = temporaryPath("good_board.trace");
    writeFile(input, "# recorded on board 1\n"
                     "QOpenZembra -1 -> 1 12us\n"
                     "QCheckSupplyVoltage -> 1 3us\n"
                     "AGet -> 1 value 5000 1us\n"
                     "QSetPins 86 -> 1 2us\n"
                     "QGetPins -> 1 2us\n"
                     "AGet -> 1 value 86 1us\n");
    return input;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(ReplayOptionsProgram, ATimeoutEndsAHungCallWithTheLinesBeforeItWritten) {
    const std::string input = temporaryPath("hangs.trace");
    writeFile(input, "QOpenZembra -1\nQSetPins 85\nQGetPins\nQCloseZembra\n");
    const std::string simulatorTrace = temporaryPath("hangs.simtrace");
    const std::string report = temporaryPath("hangs.xml");
    auto environment = simulatorEnvironment(simulatorTrace);
    environment["ZEMBRA_SIM_HANG"] = "QGetPins";
    const ChildRun run = runChild(
        replayProgram, {"--timeout", "0.5", "--junit", report, "--summary", input}, environment);
    EXPECT_EQ(run.exitCode, 5) << run.errors;
    // Standard output is a file: the lines were still in the buffer when the call hung.
    EXPECT_EQ(untimedLines(run.output),
              (std::vector<std::string>{"QOpenZembra -1 -> 1 Tus", "QSetPins 85 -> 1 Tus"}));
    const std::vector<std::string> errors = linesOf(run.errors);
    ASSERT_EQ(errors.size(), 3u) << run.errors;
    EXPECT_EQ(errors[0], input + ":3: QGetPins had not returned after 0.5 seconds; the replay "
                                 "ends, as a call can't be taken back");
    EXPECT_EQ(errors[1].rfind("QOpenZembra: 1 call, 0 differed, mean ", 0), 0u) << errors[1];
    EXPECT_EQ(errors[2].rfind("QSetPins: 1 call, 0 differed, mean ", 0), 0u) << errors[2];
    // The call was made, and none after it.
    EXPECT_EQ(linesOf(fileText(simulatorTrace)),
              (std::vector<std::string>{"QOpenZembra -1", "QSetPins 85", "QGetPins"}));
    const std::string xml = fileText(report);
    EXPECT_NE(xml.find("tests=\"3\" failures=\"0\" errors=\"1\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("name=\"3: QGetPins\" time=\"0.000000\">\n    <error message=\"did not "
                       "return within 0.5 seconds\">"),
              std::string::npos)
        << xml;

    // Calls that return in time are made as without the option.
    const ChildRun inTime =
        runChild(replayProgram, {"--timeout", "5", input}, simulatorEnvironment(""));
    EXPECT_EQ(inTime.exitCode, 0) << inTime.errors;
    EXPECT_EQ(untimedLines(inTime.output).size(), 4u);
}

// The next board reads 5,100 mV: within 2%, beyond 1%; the other answers are still exact.
TEST(ReplayOptionsProgram, ATolerancePassesANearSupplyAndNamesTheLimitItBroke) {
    const std::string input = goodBoardSession();
    const struct {
        std::vector<std::string> tolerances;
        std::string supply;
        int status;
        std::vector<std::string> errors;
    } cases[] = {
        {{}, "5100", 1, {"4: expected value 5000 got value 5100"}},
        {{"QCheckSupplyVoltage=2%"}, "5100", 0, {}},
        {{"QCheckSupplyVoltage=100"}, "4900", 0, {}},
        {{"QCheckSupplyVoltage=1%"},
         "5100",
         1,
         {"4: expected value 5000 got value 5100, beyond QCheckSupplyVoltage=1% (at most 50 "
          "off)"}},
        {{"QCheckSupplyVoltage=99"},
         "4900",
         1,
         {"4: expected value 5000 got value 4900, beyond QCheckSupplyVoltage=99 (at most 99 "
          "off)"}},
        // A tolerance for the pins' reply leaves the supply's exact.
        {{"QGetPins=50%"}, "5100", 1, {"4: expected value 5000 got value 5100"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"--check"};
        for (const std::string& tolerance : c.tolerances) {
            arguments.push_back("--tolerance");
            arguments.push_back(tolerance);
        }
        arguments.push_back(input);
        auto environment = simulatorEnvironment("");
        environment["ZEMBRA_SIM_SUPPLY_MV"] = c.supply;
        const ChildRun run = runChild(replayProgram, arguments, environment);
        SCOPED_TRACE(c.tolerances.empty() ? "no tolerance" : c.tolerances.front());
        EXPECT_EQ(run.exitCode, c.status);
        EXPECT_EQ(linesOf(run.errors), c.errors);
        EXPECT_EQ(linesOf(run.output).size(), 6u);
    }
}

// --lines picks the calls, --repeat makes them again, and each difference names its round.
TEST(ReplayOptionsProgram, LinesAndRoundsPickAndRepeatTheCalls) {
    const std::string input = goodBoardSession();
    const std::string simulatorTrace = temporaryPath("rounds.simtrace");
    auto environment = simulatorEnvironment(simulatorTrace);
    environment["ZEMBRA_SIM_SUPPLY_MV"] = "4321";
    const ChildRun run =
        runChild(replayProgram, {"--check", "--lines", "2-4", "--repeat", "2", input}, environment);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(linesOf(fileText(simulatorTrace)),
              (std::vector<std::string>{"QOpenZembra -1", "QCheckSupplyVoltage", "AGet",
                                        "QOpenZembra -1", "QCheckSupplyVoltage", "AGet"}));
    EXPECT_EQ(linesOf(run.errors),
              (std::vector<std::string>{"round 1, 4: expected value 5000 got value 4321",
                                        "round 2, 4: expected value 5000 got value 4321"}));
    // A board as recorded passes every round; lines past the end of the file are no error.
    const ChildRun passed =
        runChild(replayProgram, {"--check", "--lines", "5-99", "--repeat", "3", input},
                 simulatorEnvironment(""));
    EXPECT_EQ(passed.exitCode, 1); // QSetPins on a programmer not opened answers 0
    const ChildRun whole =
        runChild(replayProgram, {"--check", "--repeat", "3", input}, simulatorEnvironment(""));
    EXPECT_EQ(whole.exitCode, 0) << whole.errors;
    EXPECT_EQ(linesOf(whole.output).size(), 18u);
}

TEST(ReplayOptionsProgram, AJUnitReportHasATestcaseForEachCallAndAFailureForEachDifference) {
    const std::string input = goodBoardSession();
    const std::string report = temporaryPath("board2.xml");
    auto environment = simulatorEnvironment("");
    environment["ZEMBRA_SIM_SUPPLY_MV"] = "4321";
    const ChildRun run = runChild(
        replayProgram, {"--check", "--repeat", "2", "--junit", report, input}, environment);
    EXPECT_EQ(run.exitCode, 1);
    const std::string xml = fileText(report);
    EXPECT_EQ(
        xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n<testsuite name=\"" +
                      input + "\" tests=\"12\" failures=\"2\" errors=\"0\" time=\"",
                  0),
        0u)
        << xml;
    // Of a class named by the trace's file name, without a "." that a CI server would take
    // for a package's.
    EXPECT_EQ(occurrences(xml, "<testcase classname=\"zembra_test_"), 12u);
    EXPECT_EQ(occurrences(xml, "_good_board_trace\" name=\""), 12u);
    for (const char* round : {"round 1, ", "round 2, "}) {
        EXPECT_NE(xml.find(std::string("name=\"") + round + "5: QSetPins 86\""), std::string::npos)
            << xml;
        EXPECT_NE(xml.find(std::string("name=\"") + round + "4: AGet\" time=\"0.0000"),
                  std::string::npos)
            << xml;
    }
    EXPECT_EQ(occurrences(xml, "<failure message=\"expected value 5000 got value 4321\">expected "
                               "value 5000 got value 4321</failure>"),
              2u)
        << xml;
    EXPECT_EQ(xml.substr(xml.size() - 27), "</testsuite>\n</testsuites>\n");
}

// A line cut short when it was recorded counts as a difference with --check: the report fails
// it too, so that a CI server shows what the status says.
TEST(ReplayOptionsProgram, AJUnitReportFailsALineCutShort) {
    auto environment = simulatorEnvironment("");
    environment["ZEMBRA_TRACE_TARGET"] = zembra::process::fullPath(ZEMBRA_SIMULATOR_PATH);
    const std::string recording = temporaryPath("cut.trace");
    environment["ZEMBRA_TRACE_FILE"] = recording;
    const std::string session = temporaryPath("cut.simtrace");
    writeFile(session, "QOpenZembra -1\nQSetPins 85\n");
    ASSERT_EQ(
        runChild(replayProgram, {"--library", ZEMBRA_TRACER_PATH, session}, environment).exitCode,
        0);
    // The disk filled up in the middle of the last line; the next session appends a call.
    const std::string whole = fileText(recording);
    writeFile(recording, whole.substr(0, whole.size() - 6));
    writeFile(session, "QCloseZembra\n");
    ASSERT_EQ(
        runChild(replayProgram, {"--library", ZEMBRA_TRACER_PATH, session}, environment).exitCode,
        0);

    const std::string report = temporaryPath("cut.xml");
    const ChildRun run = runChild(replayProgram, {"--check", "--junit", report, recording},
                                  simulatorEnvironment(""));
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    // The cut line, then the call whose end it was, which the recording shows had not returned.
    const std::vector<std::string> errors = linesOf(run.errors);
    ASSERT_EQ(errors.size(), 2u) << run.errors;
    const std::string cut = errors.front().substr(recording.size() + 1);
    EXPECT_EQ(cut.substr(cut.find(':')), ": the line was cut short when it was recorded");
    const std::string xml = fileText(report);
    EXPECT_NE(xml.find("failures=\"1\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("name=\"" + cut +
                       "\" time=\"0.000000\">\n    <failure message=\"the line "
                       "was cut short when it was recorded\">"),
              std::string::npos)
        << xml;
    // Without --check it is said, and no failure.
    const ChildRun replayed =
        runChild(replayProgram, {"--junit", report, recording}, simulatorEnvironment(""));
    EXPECT_EQ(replayed.exitCode, 0) << replayed.errors;
    EXPECT_NE(fileText(report).find("failures=\"0\""), std::string::npos) << fileText(report);
}

TEST(ReplayOptionsProgram, ASummaryCountsTheCallsOfEachEntryPointAndTheirTimes) {
    const std::string input = goodBoardSession();
    auto environment = simulatorEnvironment("");
    environment["ZEMBRA_SIM_SUPPLY_MV"] = "4321";
    environment["ZEMBRA_SIM_DELAY_MS"] = "QCheckSupplyVoltage:60";
    const ChildRun run =
        runChild(replayProgram, {"--check", "--repeat", "2", "--summary", input}, environment);
    EXPECT_EQ(run.exitCode, 1);
    std::vector<std::string> summary = linesOf(run.errors);
    ASSERT_EQ(summary.size(), 7u) << run.errors; // two differences, then five entry points
    summary.erase(summary.begin(), summary.begin() + 2);
    const std::regex line("([A-Za-z]+): (\\d+) calls, (\\d+) differed, mean (\\d+)us, longest "
                          "(\\d+)us");
    const struct {
        const char* name;
        int calls;
        int differed;
    } expected[] = {
        {"QOpenZembra", 2, 0},         {"QSetPins", 2, 0}, {"QGetPins", 2, 0},
        {"QCheckSupplyVoltage", 2, 0}, {"AGet", 4, 2},
    };
    for (std::size_t i = 0; i < summary.size(); ++i) {
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(summary[i], parts, line)) << summary[i];
        EXPECT_EQ(parts[1], expected[i].name);
        EXPECT_EQ(std::stoi(parts[2]), expected[i].calls) << summary[i];
        EXPECT_EQ(std::stoi(parts[3]), expected[i].differed) << summary[i];
        EXPECT_LE(std::stoll(parts[4]), std::stoll(parts[5])) << summary[i];
        if (summary[i].rfind("QCheckSupplyVoltage", 0) == 0) {
            EXPECT_GE(std::stoll(parts[4]), 60000) << summary[i];
        }
    }
}

// --pace MS waits between the calls; the simulator's delay is the hardware's own time.
TEST(ReplayOptionsProgram, AFixedPaceWaitsBetweenTheCalls) {
    const std::string input = temporaryPath("paced.trace");
    writeFile(input, "QOpenZembra -1\nQPoweronVdd 10000\nQCheckSupplyVoltage\nAGet\n");
    const auto begun = std::chrono::steady_clock::now();
    const ChildRun run =
        runChild(replayProgram, {"--pace", "250", input}, simulatorEnvironment(""));
    const auto took = std::chrono::steady_clock::now() - begun;
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(untimedLines(run.output).back(), "AGet -> 1 value 5000 Tus");
    EXPECT_GE(took, std::chrono::milliseconds(750));
}

// The starts of the calls a trace records, in microseconds since its session began, from the
// lines of their ends.
std::vector<std::int64_t> recordedStarts(const std::string& trace) {
    std::vector<std::int64_t> starts;
    for (const std::string& line : linesOf(trace)) {
        std::string_view rest = line;
        const auto origin = zembra::trace_line::readOrigin(rest);
        if (origin && rest.find(" -> ") != std::string_view::npos)
            starts.push_back(origin->startMicroseconds);
    }
    return starts;
}

// --pace recorded on a real recording: a session made through the tracer with gaps of its own
// is made again through the tracer, whose second recording shows the same gaps kept.
TEST(ReplayOptionsProgram, TheRecordedPaceIsKeptWhenARecordingIsMadeAgain) {
    const std::string session = temporaryPath("gaps.simtrace");
    writeFile(session, "QOpenZembra -1\nQPoweronVdd 10000\nQCheckSupplyVoltage\nAGet\n");
    auto environment = simulatorEnvironment("");
    environment["ZEMBRA_TRACE_TARGET"] = zembra::process::fullPath(ZEMBRA_SIMULATOR_PATH);
    // The board takes its time after power-on: the first recording's gap after QPoweronVdd is
    // 300 ms longer.
    const std::string first = temporaryPath("gaps_first.trace");
    environment["ZEMBRA_TRACE_FILE"] = first;
    environment["ZEMBRA_SIM_DELAY_MS"] = "QPoweronVdd:300";
    const ChildRun recorded = runChild(
        replayProgram, {"--pace", "100", "--library", ZEMBRA_TRACER_PATH, session}, environment);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.errors;

    const std::string second = temporaryPath("gaps_second.trace");
    environment["ZEMBRA_TRACE_FILE"] = second;
    environment["ZEMBRA_SIM_DELAY_MS"] = std::nullopt;
    const ChildRun replayed = runChild(
        replayProgram, {"--pace", "recorded", "--check", "--library", ZEMBRA_TRACER_PATH, first},
        environment);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.errors;
    const std::vector<std::int64_t> firstStarts = recordedStarts(fileText(first));
    const std::vector<std::int64_t> secondStarts = recordedStarts(fileText(second));
    ASSERT_EQ(firstStarts.size(), 4u) << fileText(first);
    ASSERT_EQ(secondStarts.size(), 4u) << fileText(second);
    EXPECT_GE(firstStarts[2] - firstStarts[1], 400'000);
    // Each replayed gap is the recorded one at the least; the tracer takes its time a few
    // microseconds after the replay does. Not the first gap: on Windows the tracer sets itself
    // up at its first call, loading its target, before it takes that call's start, so the first
    // gap it records falls short by that time.
    for (std::size_t i = 2; i < 4; ++i)
        EXPECT_GE(secondStarts[i] - secondStarts[i - 1], firstStarts[i] - firstStarts[i - 1] - 1000)
            << i;
}

TEST(ReplayOptionsProgram, BadValuesAreRefusedInOneLineBeforeAnyCall) {
    const std::string input = goodBoardSession();
    const std::vector<std::vector<std::string>> cases = {
        {"--pace", "soon"},
        {"--timeout", "-1"},
        {"--check", "--tolerance", "QCheckSupplyVoltage=2.5%"},
        {"--tolerance", "QCheckSupplyVoltage=2%"},
        {"--lines", "9-1"},
        {"--repeat", "many"},
        {"--junit", temporaryPath("no_such_folder") + "/report.xml"},
        {"--summary", "--junit"},
    };
    for (std::vector<std::string> arguments : cases) {
        SCOPED_TRACE(arguments.front() + " " + arguments.back());
        arguments.push_back(input);
        if (arguments[1] == "--junit")
            arguments.pop_back(); // the report's path missing: the input is taken for it
        const std::string simulatorTrace = temporaryPath("refused.simtrace");
        const ChildRun run =
            runChild(replayProgram, arguments, simulatorEnvironment(simulatorTrace));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(linesOf(run.errors).size(), 1u) << run.errors;
        EXPECT_EQ(run.errors.rfind("zembra_replay: ", 0), 0u) << run.errors;
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(fileText(simulatorTrace), "");
    }
}

} // namespace
