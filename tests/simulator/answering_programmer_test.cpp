// The simulator answering as a recording did: results and what was stored, none where the
// recording stored none, and the model from the first call the recording did not make.

#include "simulator/answering_programmer.h"
#include "simulator/recorded_answers.h"
#include "simulator/simulated_programmer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zembra::simulator {
namespace {

// The tracer's lines of a session on another board: another supply, another list.
const std::string recording =
    "# zembra trace 2027-01-04T10:54:19.000001+00:00 process 10 program zembra_dll_example\n"
    "@10 1 +0.000001 QOpenZembra -1 ...\n"
    "@10 1 +0.000001 QOpenZembra -1 -> 1 3us\n"
    "@10 2 +0.100000 QCheckSupplyVoltage ...\n"
    "@10 2 +0.100000 QCheckSupplyVoltage -> 1 3us\n"
    "@10 3 +0.200000 AGet ...\n"
    "@10 3 +0.200000 AGet -> 1 value 3300 2us\n"
    "@10 4 +0.300000 AGet ...\n"
    "@10 4 +0.300000 AGet -> 0 value none 2us\n"
    "@10 5 +0.400000 AGetProgList 2 ...\n"
    "@10 5 +0.400000 AGetProgList 2 -> 1 count 3 entries 00BEEF none 5us\n"
    "@10 6 +0.500000 QGetPins ...\n" // cut there, at the end of the recording
    "@10 7 +0.6";

// The recording holds five calls with a result. The same five calls are made here in the same
// order, then more calls that only the model can answer.
TEST(AnsweringProgrammer, AnswersAsTheRecordingDidThenAsTheModel) {
    const ReadAnswers read = readRecordedAnswers(recording);
    ASSERT_EQ(read.problem, "");
    // QGetPins has only its start line and the call after it is cut off mid-number, so neither
    // yields an answer, and the cut end is not reported as a problem.
    ASSERT_EQ(read.answers.size(), 5u);
    SimulatedProgrammer model;
    // The callback appends here by reference, so this vector is declared before the programmer
    // that uses it.
    std::vector<std::string> said;
    AnsweringProgrammer answering(model, read.answers, "ZEMBRA_SIM_ANSWERS=r",
                                  [&said](const std::string& line) { said.push_back(line); });

    EXPECT_EQ(answering.QOpenZembra(-1), 1);
    EXPECT_EQ(answering.QCheckSupplyVoltage(), 1);
    // The 7 is a marker: a stored reply replaces it, while the recorded "value none" must leave it
    // as it is.
    std::int32_t value = 7;
    EXPECT_EQ(answering.AGet(&value), 1);
    EXPECT_EQ(value, 3300) << "the recorded board's supply, not the model's 5000";
    value = 7;
    EXPECT_EQ(answering.AGet(&value), 0);
    EXPECT_EQ(value, 7) << "nothing stored, as recorded";
    // Room for two entries while the recorded count is 3: the count comes back as recorded, even
    // above the capacity.
    std::uint32_t list[2] = {1, 2};
    std::int32_t count = 0;
    EXPECT_EQ(answering.AGetProgList(list, 2, &count), 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(list[0], 0x00BEEFu);
    EXPECT_EQ(list[1], 2u) << "the entry the recording shows not stored";
    EXPECT_TRUE(said.empty());
    EXPECT_TRUE(answering.inStep());

    // Past the recording's last call: said once, and the model answers.
    EXPECT_EQ(answering.QCheckSupplyVoltage(), 1);
    // The model refuses readings while closed, so these replies also show that it was open by the
    // time it took over.
    EXPECT_EQ(answering.AGet(&value), 1);
    EXPECT_EQ(value, 5000);
    EXPECT_EQ(answering.AGetProgList(list, 2, &count), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(list[0], 0x001234u);
    // The whole vector is compared, so the two calls after QCheckSupplyVoltage must not have added
    // a second message.
    EXPECT_EQ(said, std::vector<std::string>{"zembra simulator: call 6, QCheckSupplyVoltage, comes "
                                             "after the last call of ZEMBRA_SIM_ANSWERS=r; the "
                                             "model answers from now on"});
    EXPECT_FALSE(answering.inStep());
}

TEST(AnsweringProgrammer, NamesTheFirstCallTheRecordingDidNotMake) {
    SimulatedProgrammer model;
    std::vector<std::string> said;
    AnsweringProgrammer answering(model, readRecordedAnswers(recording).answers, "r",
                                  [&said](const std::string& line) { said.push_back(line); });
    EXPECT_EQ(answering.QOpenZembra(-1), 1);
    // The recording's second call is QCheckSupplyVoltage, so this one breaks the step.
    EXPECT_EQ(answering.QSetPins(85), 1);
    // This is the very call the recording expected next, yet the answers are not picked up again:
    // the reading is 5000, not the recorded 3300.
    EXPECT_EQ(answering.QCheckSupplyVoltage(), 1);
    std::int32_t value = 0;
    EXPECT_EQ(answering.AGet(&value), 1);
    EXPECT_EQ(value, 5000) << "the model's, after the call the recording did not make";
    EXPECT_EQ(said, std::vector<std::string>{
                        "zembra simulator: call 2, QSetPins 85, is not the next call of r, "
                        "QCheckSupplyVoltage (line 5); the model answers from now on"});
}

TEST(RecordedAnswers, NameTheFirstBadLine) {
    // The first line is well formed, but its answer is dropped as well: one bad line leaves no
    // answers at all.
    const ReadAnswers read = readRecordedAnswers("QOpenZembra -1 -> 1 3us\nQSetPins -> 1 2us\n");
    EXPECT_EQ(read.problem, "2: QSetPins takes 1 argument, not 0");
    EXPECT_TRUE(read.answers.empty());
}

} // namespace
} // namespace zembra::simulator
