// Reading a whole trace before any call: every bad line reported with its file and line
// number, the calls kept with the numbers of their lines, each call the tracer's lines record
// made once, and input past the limits refused in one line.

#include "replay/session_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace zembra::replay;

// The calls are reached through a Reader, which fills the same RecordedCall again and again until
// next returns false. The vector takes a copy at every step, so the tests can look at the calls in
// any order.
std::vector<RecordedCall> callsOf(const Session& session) {
    std::vector<RecordedCall> calls;
    RecordedCalls::Reader reader(session.calls);
    for (RecordedCall call; reader.next(call);)
        calls.push_back(call);
    return calls;
}

// A call as "LINE CALL", with " unfinished" or " did not return" when the recording says so.
std::vector<std::string> summaryOf(const Session& session) {
    std::vector<std::string> summary;
    for (const RecordedCall& call : callsOf(session)) {
        std::string text = std::to_string(call.line) + " " + call.name();
        for (const std::int32_t argument : call.arguments)
            text += " " + std::to_string(argument);
        // At most one of the two endings is added, as both are values of one field. A call that
        // has neither returned when recorded or comes from a line that says nothing about it.
        if (call.unfinished == Unfinished::didNotReturn)
            text += " did not return";
        if (call.unfinished == Unfinished::recordingEnded)
            text += " unfinished";
        summary.push_back(text);
    }
    return summary;
}

TEST(SessionReader, NumbersTheCallsByTheirLines) {
    const Session session = readSession("# a hand session\r\n"
                                        "QOpenZembra -1\r\n"
                                        "\r\n"
                                        "QSetPins 85\n"
                                        "AGetProgList 6",
                                        "session.trace", false);
    EXPECT_TRUE(session.problems.empty());
    EXPECT_EQ(summaryOf(session),
              (std::vector<std::string>{"2 QOpenZembra -1", "4 QSetPins 85", "5 AGetProgList 6"}));
}

TEST(SessionReader, MakesEachRecordedCallOnce) {
    const struct {
        const char* what;
        std::string trace;
        std::vector<std::string> calls;
    } cases[] = {
        {"started, then returned",
         "QOpenZembra -1 ...\nQOpenZembra -1 -> 1 22us\nAGet ...\nAGet -> 1 value 5 1us\n",
         {"2 QOpenZembra -1", "4 AGet"}},
        {"lines of returned calls alone",
         "QSetPins 85 -> 1 4us\nQGetPins -> 1 3us\n",
         {"1 QSetPins 85", "2 QGetPins"}},
        {"a call that did not return",
         "QGetPins ...\nQGetPins -> did not return\nAGet ...\nAGet -> 1 value 5 1us\n",
         {"2 QGetPins did not return", "4 AGet"}},
        {"the last line of a process killed in a call",
         "QOpenZembra -1 ...\nQGetPins ...\n",
         {"1 QOpenZembra -1 unfinished", "2 QGetPins unfinished"}},
        {"a started call the next session's line follows",
         "QGetPins ...\nQOpenZembra -1 ...\nQOpenZembra -1 -> 1 5us\n",
         {"1 QGetPins unfinished", "3 QOpenZembra -1"}},
        {"a returned line of another call",
         "QGetPins ...\nQSetPins 85 -> 1 4us\n",
         {"1 QGetPins unfinished", "2 QSetPins 85"}},
        {"the simulator's line inside the tracer's call, one file shared",
         "QOpenZembra -1 ...\nQOpenZembra -1\nQOpenZembra -1 -> 1 22us\n",
         {"2 QOpenZembra -1", "3 QOpenZembra -1"}},
        {"not forwarded", "QSetPins 85 -> not forwarded\n", {"1 QSetPins 85"}},
        {"a UTF-8 byte order mark, as Notepad writes it",
         "\xEF\xBB\xBFQOpenZembra -1\r\n",
         {"1 QOpenZembra -1"}},
        {"a byte order mark on an empty first line",
         "\xEF\xBB\xBF\nQCloseZembra\n",
         {"2 QCloseZembra"}},
    };
    for (const auto& c : cases) {
        // Read without checking, so plain and not forwarded lines are accepted here although they
        // hold no answer.
        const Session session = readSession(c.trace, "t", false);
        EXPECT_EQ(session.problems, std::vector<std::string>{}) << c.what;
        EXPECT_EQ(summaryOf(session), c.calls) << c.what;
    }
}

TEST(SessionReader, ReportsEveryBadLineWithItsFileAndNumber) {
    const Session session = readSession("QOpenZembra -1\n"
                                        "QSetPins\n"
                                        "QGetPins\n"
                                        "AGetProgList -1\r\n"
                                        "QOpenZembra -1 \xEF\xBB\xBF\n",
                                        "session.trace", false);
    EXPECT_EQ(session.problems, (std::vector<std::string>{
                                    "session.trace:2: QSetPins takes 1 argument, not 0",
                                    "session.trace:4: the capacity -1 is below 0",
                                    "session.trace:5: QOpenZembra takes 1 argument, not 2",
                                }));
    EXPECT_EQ(session.calls.size(), 0u);
}

TEST(SessionReader, ChecksTheAnswersOnlyWhenAskedTo) {
    const std::string text = "QOpenZembra -1 -> 1 12us\n"
                             "QSetPins 85\n";
    EXPECT_TRUE(readSession(text, "t", false).problems.empty());
    EXPECT_EQ(readSession(text, "t", true).problems,
              std::vector<std::string>{
                  "t:2: no answer to check: the line has no \" -> \" after the call"});
    // The lines of calls that did not return have no answer, and need none.
    const Session session = readSession("QGetPins ...\n"
                                        "QGetPins -> did not return\n"
                                        "AGet ...\n",
                                        "t", true);
    EXPECT_EQ(session.problems, std::vector<std::string>{});
    EXPECT_EQ(summaryOf(session),
              (std::vector<std::string>{"2 QGetPins did not return", "3 AGet unfinished"}));
}

// Input past a limit: refused in one line as soon as the limit is passed, however it goes on.
TEST(SessionReader, RefusesInputPastItsLimits) {
    // A piece of 64 KiB without a line end. Sixteen of them make exactly 1 MiB, so the line is too
    // long with the seventeenth.
    const std::string block(64 * 1024, '\0');
    // A piece is 65536 lines, so 10000000 lines are passed in the 153rd piece, after less than 10
    // MiB and long before the limit on size.
    const std::string blankLines(64 * 1024, '\n');
    // A line is 1001 bytes with its # and line end, and 66 of them make a piece of 66066 bytes.
    // 128 MiB is passed in the 2032nd piece at about 134000 lines, so neither of the other limits
    // is met first.
    const std::string comments = [] {
        std::string text;
        while (text.size() < 64 * 1024)
            text += "#" + std::string(999, 'c') + "\n";
        return text;
    }();
    const struct {
        const char* what;
        const std::string& piece; // given again and again
        std::string problem;
    } cases[] = {
        {"no line end, as /dev/zero", block,
         "in: line 1 is longer than 1 MiB; no trace line is that long"},
        {"lines without end", blankLines,
         "in: the input has more than 10000000 lines; a trace is refused beyond that"},
        {"long lines without end", comments,
         "in: the input is larger than 128 MiB; a trace is refused beyond that"},
    };
    for (const auto& c : cases) {
        SessionReader reader("in", false);
        std::size_t pieces = 0;
        // read returns false once the input is refused, which ends the loop. The bound is the
        // number of pieces that would fill largestInput, with a little to spare, so a reader that
        // never refuses fails the test and doesn't run for ever.
        while (reader.read(c.piece))
            ASSERT_LT(++pieces, largestInput / c.piece.size() + 2) << c.what;
        const Session session = reader.finish();
        EXPECT_EQ(session.problems, std::vector<std::string>{c.problem}) << c.what;
        EXPECT_EQ(session.calls.size(), 0u) << c.what;
    }
}

TEST(SessionReader, RefusesUtf16WithOneLine) {
    // The length 12 is given because the text holds zero bytes: without it the string would end
    // after the first three bytes.
    const Session session = readSession(std::string("\xFF\xFEQ\0G\0e\0t\0\n\0", 12), "t", false);
    EXPECT_EQ(session.problems,
              std::vector<std::string>{"t: the file is UTF-16 text (it begins with a UTF-16 byte "
                                       "order mark); a trace is read as UTF-8 or ASCII"});
}

TEST(SessionReader, ShowsTheFirstBadLinesAndCountsTheRest) {
    std::string text;
    for (std::size_t i = 0; i < mostProblemsShown + 5; ++i)
        text += "QSetPin 85\n";
    const Session session = readSession(text, "t", false);
    // Five lines more than are shown give the full number of messages and one that counts the
    // rest. This is an ASSERT because back() on an empty vector is undefined.
    ASSERT_EQ(session.problems.size(), mostProblemsShown + 1);
    EXPECT_EQ(session.problems.back(), "t: 5 more bad lines");
}

} // namespace
