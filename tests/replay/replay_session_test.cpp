// A whole replay in-process: the lines written, the differences --check finds, and a fault that
// ends the replay with the calls before it made and printed.

#include "device/library_fault.h"
#include "replay/call_line.h"
#include "replay/exit_status.h"
#include "replay/replay_session.h"
#include "replay/session_reader.h"
#include "tests/support/recording_programmer.h"
#include "tests/support/trace_lines.h"
#include "trace_line/line_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace zembra::replay;
using zembra::testing::RecordingProgrammer;

// What one run leaves behind. The printed lines have gone through untimedLines, so a time reads
// Tus and a test can name the whole line; the problem lines are only split and keep their text.
struct Replay {
    int status;
    std::vector<std::string> out;
    std::vector<std::string> problems;
};

// Goes the way of a real replay: the whole trace is read first, then the calls are made on the
// given programmer. The same check flag goes to both steps, because the reader has to take in the
// recorded answers that replayCalls later compares.
Replay replay(zembra::device::Programmer& programmer, const std::string& trace, bool check) {
    const Session session = readSession(trace, "hand.trace", check);
    // A reading problem here means the test's own trace is wrong. It is an EXPECT because a fatal
    // assertion can't be used in a function that returns a value.
    EXPECT_EQ(session.problems, std::vector<std::string>{});
    std::string outText, problemsText;
    LineOutput out(outText), problems(problemsText);
    const int status = replayCalls(programmer, session.calls, "hand.trace", check, out, problems);
    // The two strings are read while both LineOutput objects are still alive, so a line counts
    // only if it has reached its string by the time replayCalls returns.
    return {status, untimedLines(outText), linesOf(problemsText)};
}

Replay replayWith(zembra::device::Programmer& programmer, const std::string& trace,
                  const ReplayOptions& options) {
    const Session session = readSession(trace, "hand.trace", options.check);
    EXPECT_EQ(session.problems, std::vector<std::string>{});
    std::string outText, problemsText;
    LineOutput out(outText), problems(problemsText);
    const int status =
        replayCalls(programmer, session.calls, "hand.trace", options, nullptr, out, problems);
    return {status, untimedLines(outText), linesOf(problemsText)};
}

// Answers as a library with one programmer attached and a reply pending.
RecordingProgrammer answeringProgrammer() {
    RecordingProgrammer programmer;
    // The result of AGet and AGetProgList. The pin and open calls don't take it: the tests below
    // expect 0 from them.
    programmer.getResult = 1;
    programmer.storeValue = true;
    programmer.value = 85;
    programmer.storeCount = true;
    // The count told is the full length of the list, whatever the capacity asked for. With room
    // for 1, the answer is still count 2, followed by one entry.
    programmer.count = 2;
    programmer.entries = {0x1234, 0xABCDEF};
    return programmer;
}

TEST(ReplaySession, WritesEachCallInTheTracersFormat) {
    RecordingProgrammer programmer = answeringProgrammer();
    // Asks for the list twice, with more room than it needs and with less. The entries shown are
    // the smaller of count and capacity: 2 for a capacity of 6, 1 for a capacity of 1.
    const Replay run =
        replay(programmer, "QSetPins 85\nAGet\nAGetProgList 6\nAGetProgList 1\n", false);
    EXPECT_EQ(run.status, allAsRecorded);
    EXPECT_EQ(run.out, (std::vector<std::string>{
                           "QSetPins 85 -> 0 Tus",
                           "AGet -> 1 value 85 Tus",
                           "AGetProgList 6 -> 1 count 2 entries 001234 ABCDEF Tus",
                           "AGetProgList 1 -> 1 count 2 entries 001234 Tus",
                       }));
    EXPECT_EQ(run.problems, std::vector<std::string>{});
}

TEST(ReplaySession, CheckPassesWhenEveryAnswerIsAsRecordedWhateverTheTimes) {
    RecordingProgrammer programmer = answeringProgrammer();
    // The recorded entries are written 1234 and abcdef, where the replay prints 001234 and ABCDEF.
    // Passing shows that answers are compared by value and not as text.
    const Replay run = replay(programmer,
                              "QSetPins 85 -> 0 99999us\n"
                              "AGet -> 1 value 85 1us\n"
                              "AGetProgList 6 -> 1 count 2 entries 1234 abcdef 5us\n",
                              true);
    EXPECT_EQ(run.status, allAsRecorded);
    EXPECT_EQ(run.problems, std::vector<std::string>{});
}

TEST(ReplaySession, CheckReportsEveryDifferenceByLineAndGoesOn) {
    RecordingProgrammer programmer = answeringProgrammer();
    const Replay run = replay(programmer,
                              "QSetPins 85 -> 1 4us\n"
                              "# the value changed on this board\n"
                              "AGet -> 0 value none 2us\n"
                              "AGetProgList 6 -> 1 count 2 entries 001234 ABCDEE 5us\n"
                              "QGetPins -> 0 3us\n"
                              "AGetProgList 1 -> 1 count 2 entries 001234 overrun 4 5us\n",
                              true);
    EXPECT_EQ(run.status, answersDiffered);
    EXPECT_EQ(run.problems, (std::vector<std::string>{
                                "1: expected result 1 got result 0",
                                "3: expected result 0 got result 1",
                                "3: expected value none got value 85",
                                "4: expected count 2 entries 001234 ABCDEE got count 2 entries "
                                "001234 ABCDEF",
                                "6: expected count 2 entries 001234 overrun 4 got count 2 "
                                "entries 001234",
                            }));
    // Six lines less the comment make five calls. A difference costs neither the line printed for
    // its call nor the calls after it.
    EXPECT_EQ(run.out.size(), 5u);
    EXPECT_EQ(programmer.calls.size(), 5u);
}

// The replay writes its lines itself, without taking memory; they are the tracer's.
TEST(ReplaySession, WritesTheTracersOwnLines) {
    const struct {
        const char* call;
        CallAnswer answer;
    } cases[] = {
        {"QShiftByte_OutIn 165 1 -1", {-2147483647 - 1, {}, {}, {}}},
        {"AGet", {1, 0, {}, {}}},
        {"AGet", {0, {}, {}, {}}},
        {"AGetProgList 6", {1, {}, 3, {0x1234u, std::nullopt, 0xFFFFFFFFu}}},
        {"AGetProgList 6", {1, {}, {}, {}}},
        {"AGetProgList 0", {1, {}, 7, {}, 2}},
    };
    for (const auto& c : cases) {
        const Session session = readSession(c.call, "t", false);
        RecordedCall call;
        ASSERT_TRUE(RecordedCalls::Reader(session.calls).next(call)) << c.call;
        std::string line;
        LineOutput out(line);
        writeCallLine(out, call, c.answer, 1234567);
        out.flush();
        EXPECT_EQ(line, zembra::trace_line::forwardedLine(
                            c.call, c.answer.result,
                            zembra::trace_line::storedText(call.entryPoint, c.answer), 1234567));
    }
}

TEST(ReplaySession, MakesACallThatHadNotReturnedAndSaysSo) {
    const std::string trace = "QOpenZembra -1 ...\n"
                              "QOpenZembra -1 -> 0 5us\n"
                              "AGet ...\n"
                              "AGet -> did not return\n"
                              "QGetPins ...\n";
    for (const bool check : {false, true}) {
        RecordingProgrammer programmer = answeringProgrammer();
        const Replay run = replay(programmer, trace, check);
        EXPECT_EQ(run.status, allAsRecorded) << check;
        EXPECT_EQ(run.out,
                  (std::vector<std::string>{"QOpenZembra -1 -> 0 Tus", "AGet -> 1 value 85 Tus",
                                            "QGetPins -> 0 Tus"}));
        const std::string notChecked = check ? "; its answer is not checked" : "";
        EXPECT_EQ(run.problems,
                  (std::vector<std::string>{
                      "4: AGet did not return when recorded" + notChecked,
                      "5: QGetPins had not returned when the recording ended" + notChecked}));
        EXPECT_EQ(programmer.calls.size(), 3u);
    }
}

// Faults in one entry point, as the bound library reports a fault inside a call.
class FaultingProgrammer : public RecordingProgrammer {
public:
    std::int32_t QGetPins() override {
        // The base class notes the call before the throw, so a call that faults is still counted
        // in programmer.calls.
        RecordingProgrammer::QGetPins();
        throw zembra::device::LibraryFault("QGetPins: invalid memory access at address 0x10");
    }
};

TEST(ReplaySession, AFaultEndsTheReplayWithTheCallsBeforeItPrinted) {
    FaultingProgrammer programmer;
    const Replay run = replay(programmer, "QOpenZembra -1\n\nQGetPins\nQCloseZembra\n", false);
    // The fault comes back as a status and not as an exception that leaves replayCalls. The
    // faulting call gets no output line, only a problem with the file, the line and the call.
    EXPECT_EQ(run.status, faultInCall);
    EXPECT_EQ(run.out, std::vector<std::string>{"QOpenZembra -1 -> 0 Tus"});
    EXPECT_EQ(run.problems,
              std::vector<std::string>{"hand.trace:3: QGetPins: invalid memory access at "
                                       "address 0x10 (in the call QGetPins)"});
    EXPECT_EQ(programmer.calls.size(), 2u); // QCloseZembra is not made
}

// A tolerance applies to the AGet that fetches the reply of its call, and to its value alone.
TEST(ReplaySession, ToleratesAGetsValueForTheReplyOfTheCallNamedAlone) {
    RecordingProgrammer programmer = answeringProgrammer(); // AGet: 1, value 85
    ReplayOptions options;
    options.check = true;
    options.tolerances = {{QCheckSupplyVoltageCall, 5, false}, {QGetPinsCall, 10, true}};
    const Replay run = replayWith(programmer,
                                  "QCheckSupplyVoltage -> 0 1us\n"
                                  "AGet -> 1 value 80 1us\n" // 5 off: within
                                  "AGet -> 1 value 80 1us\n" // no reply pending: exact
                                  "QCheckSupplyVoltage -> 0 1us\n"
                                  "QSetPins 85 -> 0 1us\n"   // leaves no reply
                                  "AGet -> 1 value 90 1us\n" // 5 off: within
                                  "QCheckSupplyVoltage -> 0 1us\n"
                                  "AGet -> 1 value 79 1us\n" // 6 off: beyond
                                  "QCheckSupplyVoltage -> 0 1us\n"
                                  "AGet -> 0 value 85 1us\n" // the result is still exact
                                  "QGetPins -> 0 1us\n"
                                  "AGet -> 1 value 78 1us\n" // 7 off, 10% of 78 is 7: within
                                  "QGetPins -> 0 1us\n"
                                  "AGet -> 1 value 77 1us\n" // 8 off, 10% of 77 is 7: beyond
                                  "QCheckSupplyVoltage -> 0 1us\n"
                                  "QGetPins -> 0 1us\n"
                                  "AGet -> 1 value 77 1us\n", // the last reply counts: QGetPins
                                  options);
    EXPECT_EQ(run.status, answersDiffered);
    EXPECT_EQ(run.problems,
              (std::vector<std::string>{
                  "3: expected value 80 got value 85",
                  "8: expected value 79 got value 85, beyond QCheckSupplyVoltage=5 (at most 5 off)",
                  "10: expected result 0 got result 1",
                  "14: expected value 77 got value 85, beyond QGetPins=10% (at most 7 off)",
                  "17: expected value 77 got value 85, beyond QGetPins=10% (at most 7 off)",
              }));
}

// Calls with the time taken between them.
class ClockedProgrammer : public RecordingProgrammer {
public:
    std::vector<std::chrono::steady_clock::time_point> times;

protected:
    std::int32_t answered(const zembra::testing::Call& call) override {
        times.push_back(std::chrono::steady_clock::now());
        return RecordingProgrammer::answered(call);
    }
};

// The calls read back from a trace's own store keep their recorded starts, wider than 32 bits
// too; a call without one, as in an old trace, has none.
TEST(ReplaySession, KeepsTheRecordedStartOfEachCall) {
    const std::optional<std::int64_t> starts[] = {0, std::nullopt, 5'000'000'123, 400'000};
    RecordedCalls calls;
    RecordedCall call;
    call.entryPoint = QSetPinsCall;
    call.arguments = {85};
    for (const auto& start : starts) {
        call.startMicroseconds = start;
        ++call.line;
        calls.add(call);
    }
    RecordedCalls::Reader reader(calls);
    for (const auto& start : starts) {
        ASSERT_TRUE(reader.next(call));
        EXPECT_EQ(call.startMicroseconds, start);
        EXPECT_EQ(call.arguments, std::vector<std::int32_t>{85});
    }
    EXPECT_FALSE(reader.next(call));
}

// --pace recorded: each call starts the recorded gap after the one before; where either start is
// not recorded, nothing waits.
TEST(ReplaySession, KeepsTheRecordedPace) {
    const std::optional<std::int64_t> starts[] = {1'000'000, 1'400'000, std::nullopt, 60'000'000};
    RecordedCalls calls;
    RecordedCall call;
    call.entryPoint = QGetPinsCall;
    for (const auto& start : starts) {
        call.startMicroseconds = start;
        ++call.line;
        calls.add(call);
    }
    ClockedProgrammer programmer;
    ReplayOptions options;
    options.pace = Pace{true, 0};
    std::string outText, problemsText;
    LineOutput out(outText), problems(problemsText);
    const auto begun = std::chrono::steady_clock::now();
    EXPECT_EQ(replayCalls(programmer, calls, "t", options, nullptr, out, problems), allAsRecorded);
    ASSERT_EQ(programmer.times.size(), 4u);
    // The gap is kept between the calls as the replay makes them; the library sees each a few
    // microseconds after, and the first one (with memory still to be taken) a little later.
    EXPECT_GE(programmer.times[1] - programmer.times[0], std::chrono::milliseconds(399));
    // The 58.6 s between the second start and the last are not waited: the third start is
    // unknown.
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(20));
}

// --pace MS: a fixed gap before every call but the first, in every round.
TEST(ReplaySession, WaitsAFixedGapBetweenCalls) {
    ClockedProgrammer programmer;
    ReplayOptions options;
    options.pace = Pace{false, 150};
    options.repeat = 2;
    const Replay run = replayWith(programmer, "QOpenZembra -1\nQGetPins\n", options);
    EXPECT_EQ(run.status, allAsRecorded);
    ASSERT_EQ(programmer.times.size(), 4u);
    for (std::size_t i = 1; i < programmer.times.size(); ++i)
        EXPECT_GE(programmer.times[i] - programmer.times[i - 1], std::chrono::milliseconds(150))
            << i;
}

} // namespace
