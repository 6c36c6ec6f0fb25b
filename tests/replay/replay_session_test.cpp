// A whole replay in-process: the lines written, the differences --check finds, and a fault that
// ends the replay with the calls before it made and printed.

#include "exit_status.h"
#include "library_fault.h"
#include "recording_programmer.h"
#include "replay_session.h"
#include "session_reader.h"
#include "untimed_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace zembra::replay;
using zembra::testing::RecordingProgrammer;

struct Replay {
    int status;
    std::vector<std::string> out;
    std::vector<std::string> problems;
};

Replay replay(zembra::Programmer& programmer, const std::string& trace, bool check) {
    const Session session = readSession(trace, "hand.trace", check);
    EXPECT_EQ(session.problems, std::vector<std::string>{});
    std::ostringstream out, problems;
    const int status = replayCalls(programmer, session.calls, "hand.trace", check, out, problems);
    return {status, untimedLines(out.str()), linesOf(problems.str())};
}

// Answers as a library with one programmer attached and a reply pending.
RecordingProgrammer answeringProgrammer() {
    RecordingProgrammer programmer;
    programmer.getResult = 1;
    programmer.storeValue = true;
    programmer.value = 85;
    programmer.storeCount = true;
    programmer.count = 2;
    programmer.entries = {0x1234, 0xABCDEF};
    return programmer;
}

TEST(ReplaySession, WritesEachCallInTheTracersFormat) {
    RecordingProgrammer programmer = answeringProgrammer();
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
    EXPECT_EQ(run.out.size(), 5u);
    EXPECT_EQ(programmer.calls.size(), 5u);
}

// Faults in one entry point, as the bound library reports a fault inside a call.
class FaultingProgrammer : public RecordingProgrammer {
public:
    std::int32_t QGetPins() override {
        RecordingProgrammer::QGetPins();
        throw zembra::LibraryFault("QGetPins: invalid memory access at address 0x10");
    }
};

TEST(ReplaySession, AFaultEndsTheReplayWithTheCallsBeforeItPrinted) {
    FaultingProgrammer programmer;
    const Replay run = replay(programmer, "QOpenZembra -1\n\nQGetPins\nQCloseZembra\n", false);
    EXPECT_EQ(run.status, faultInCall);
    EXPECT_EQ(run.out, std::vector<std::string>{"QOpenZembra -1 -> 0 Tus"});
    EXPECT_EQ(run.problems,
              std::vector<std::string>{"hand.trace:3: QGetPins: invalid memory access at "
                                       "address 0x10 (in the call QGetPins)"});
    EXPECT_EQ(programmer.calls.size(), 2u); // QCloseZembra is not made
}

} // namespace
