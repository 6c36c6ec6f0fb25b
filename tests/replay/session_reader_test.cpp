// Reading a whole trace before any call: every bad line reported with its file and line
// number, the calls kept with the numbers of their lines.

#include "session_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zembra::replay::readSession;

TEST(SessionReader, NumbersTheCallsByTheirLines) {
    const auto session = readSession("# a hand session\r\n"
                                     "QOpenZembra -1\r\n"
                                     "\r\n"
                                     "QSetPins 85\n"
                                     "AGetProgList 6",
                                     "session.trace", false);
    EXPECT_TRUE(session.problems.empty());
    ASSERT_EQ(session.calls.size(), 3u);
    EXPECT_EQ(session.calls[0].line, 2);
    EXPECT_EQ(session.calls[1].line, 4);
    EXPECT_EQ(session.calls[1].arguments, std::vector<std::int32_t>{85});
    EXPECT_EQ(session.calls[2].line, 5);
    EXPECT_EQ(session.calls[2].name, "AGetProgList");
}

TEST(SessionReader, ReportsEveryBadLineWithItsFileAndNumber) {
    const auto session = readSession("QOpenZembra -1\n"
                                     "QSetPins\n"
                                     "QGetPins\n"
                                     "AGetProgList -1\r\n",
                                     "session.trace", false);
    EXPECT_EQ(session.problems, (std::vector<std::string>{
                                    "session.trace:2: QSetPins takes 1 argument, not 0",
                                    "session.trace:4: the capacity -1 is below 0",
                                }));
}

TEST(SessionReader, ChecksTheAnswersOnlyWhenAskedTo) {
    const std::string text = "QOpenZembra -1 -> 1 12us\n"
                             "QSetPins 85\n";
    EXPECT_TRUE(readSession(text, "t", false).problems.empty());
    EXPECT_EQ(readSession(text, "t", true).problems,
              std::vector<std::string>{
                  "t:2: no answer to check: the line has no \" -> \" after the call"});
}

} // namespace
