// Reading a whole trace before any call: every bad line reported with its file and line
// number, the calls kept with the numbers of their lines, each call the tracer's lines record
// made once, and input past the limits refused in one line.

#include "replay/session_reader.h"
#include "tests/support/null_programmer.h"
#include "tests/support/trace_on_disk.h"
#include "trace_file/trace_file.h"
#include "tracer/this_session.h"
#include "tracer/tracing_programmer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <thread>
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

// Lines that say whose call they are: paired by process and number, whatever comes between,
// the same call in two processes too; a call started and never ended is made when its process's
// next session begins (its id used again) or the input ends.
TEST(SessionReader, PairsTheLinesOfEachCallByItsProcessAndNumber) {
    const std::string trace =
        "# zembra trace 2027-01-04T10:54:19.000001+00:00 process 10 program a\n" // 1
        "# zembra trace 2027-01-04T10:54:19.000002+00:00 process 20 program b\n" // 2
        "@10 1 +0.000001 QSetPins 85 ...\n"                                      // 3
        "@20 1 +0.000002 QSetPins 85 ...\n"                                      // 4
        "@20 1 +0.000002 QSetPins 85 -> 1 3us\n"                                 // 5
        "@10.2 2 +0.000003 AGet ...\n"                                           // 6
        "@10 1 +0.000001 QSetPins 85 -> 0 3us\n"                                 // 7
        "QOpenZembra -1\n"                                                       // 8
        "@10.2 2 +0.000003 AGet -> 1 value 5 1us\n"                              // 9
        "@20 2 +0.000009 QGetPins ...\n"                                         // 10
        "# zembra trace 2027-01-04T10:54:20.000000+00:00 process 20 program b\n" // 11
        "@20 1 +0.000001 QCloseZembra ...\n"                                     // 12
        "@20 1 +0.000001 QCloseZembra -> 1 1us\n"                                // 13
        "@10 3 +0.500000 QGetPins ...\n"                                         // 14
        "@10 4 +0.600000 QGetPins -> not forwarded\n";                           // 15
    const Session session = readSession(trace, "t", false);
    EXPECT_EQ(session.problems, std::vector<std::string>{});
    EXPECT_EQ(summaryOf(session),
              (std::vector<std::string>{"5 QSetPins 85", "7 QSetPins 85", "8 QOpenZembra -1",
                                        "9 AGet", "10 QGetPins unfinished", "13 QCloseZembra",
                                        "14 QGetPins unfinished", "15 QGetPins"}));
    const std::vector<RecordedCall> calls = callsOf(session);
    std::vector<std::optional<std::int64_t>> starts;
    for (const RecordedCall& call : calls)
        starts.push_back(call.startMicroseconds);
    EXPECT_EQ(starts, (std::vector<std::optional<std::int64_t>>{2, 1, std::nullopt, 3, 9, 1, 500000,
                                                                600000}));

    // Checked, each answer is its own call's.
    const Session checked = readSession(trace.substr(0, trace.find("QOpenZembra")), "t", true);
    const std::vector<RecordedCall> answered = callsOf(checked);
    ASSERT_EQ(answered.size(), 3u);
    EXPECT_EQ(answered[0].expected->result, 1) << "process 20's";
    EXPECT_EQ(answered[1].expected->result, 0) << "process 10's";
    EXPECT_EQ(answered[2].unfinished, Unfinished::recordingEnded) << "AGet of line 6";
}

// The tracer's own lines, of eight threads calling at once into one trace: every call once,
// each with the answer its own lines record.
TEST(SessionReader, PairsTheLinesOfThreadsTracedAtOnce) {
    constexpr int threadCount = 8;
    constexpr int callsEach = 2000;
    TraceOnDisk trace("threads");
    zembra::testing::NullProgrammer target;
    {
        zembra::tracer::TracingProgrammer tracer(trace.file(), &target,
                                                 zembra::tracer::thisSession());
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t)
            threads.emplace_back([&tracer, t] {
                for (int i = 0; i < callsEach; ++i)
                    tracer.QSetPins(t);
            });
        for (std::thread& thread : threads)
            thread.join();
    }
    const Session session = readSession(trace.text(), "t", true);
    EXPECT_EQ(session.problems, std::vector<std::string>{});
    EXPECT_TRUE(session.notes.empty());
    std::vector<int> perThread(threadCount);
    for (const RecordedCall& call : callsOf(session)) {
        EXPECT_EQ(call.unfinished, Unfinished::no) << call.line;
        ++perThread.at(std::size_t(call.arguments.at(0)));
    }
    EXPECT_EQ(perThread, std::vector<int>(threadCount, callsEach));
}

// A line cut at any byte by a full disk or a killed process, and the next session's lines, as
// the trace file writes them after it: the cut line is noted and made as no call; the lines
// before and after it are made. The next writer may be the tracer or the simulator.
TEST(SessionReader, NeverMakesALineCutShortAsACall) {
    const std::string before = "# zembra trace 2027-01-04T10:54:19.000001+00:00 process 10 "
                               "program a\n@10 1 +0.000001 QOpenZembra -1 ...\n"
                               "@10 1 +0.000001 QOpenZembra -1 -> 1 3us\n";
    const std::vector<std::string> cutLines = {
        "@10 2 +0.000100 QSetPins 85 ...",
        "@10 2 +0.000100 QSetPins 85 -> 1 4us",
        "# zembra trace 2027-01-04T10:54:19.000001+00:00 process 10 program a",
        "QSetPins 85",
    };
    const std::vector<std::vector<std::string>> nextSessions = {
        {"# zembra trace 2027-01-04T10:54:21.000000+00:00 process 30 program b",
         "@30 1 +0.000001 QCloseZembra ...", "@30 1 +0.000001 QCloseZembra -> 1 1us"},
        {"QCloseZembra"},
    };
    for (const std::string& cut : cutLines) {
        for (const auto& next : nextSessions) {
            for (std::size_t length = 1; length <= cut.size(); ++length) {
                const std::string fragment = cut.substr(0, length);
                SCOPED_TRACE(fragment + " then " + next.front());
                FileOnDisk file("cut.trace");
                std::ofstream(file.path(), std::ios::binary) << before << fragment;
                {
                    zembra::trace_file::TraceFile writer(file.path().c_str(), "test", "untraced");
                    for (const std::string& line : next)
                        writer.writeLine(line);
                }
                const Session session = readSession(file.text(), "t", false);
                EXPECT_EQ(session.problems, std::vector<std::string>{});
                EXPECT_EQ(session.notes, std::vector<std::string>{
                                             "t:4: the line was cut short when it was recorded"});
                EXPECT_EQ(summaryOf(session),
                          (std::vector<std::string>{"3 QOpenZembra -1", next.size() == 1
                                                                            ? "4 QCloseZembra"
                                                                            : "6 QCloseZembra"}));
                if (HasFailure())
                    return;
            }
        }
    }
    // At the end of the input, a line of the tracer's without its line end was cut too.
    const Session ended = readSession(before + "@10 2 +0.000100 QSetPins 85 -> 1 4us", "t", false);
    EXPECT_EQ(ended.notes,
              std::vector<std::string>{"t:4: the line was cut short when it was recorded"});
    EXPECT_EQ(summaryOf(ended), std::vector<std::string>{"3 QOpenZembra -1"});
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
