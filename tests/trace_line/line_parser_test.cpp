// Reading one trace line: the call and its arguments, the recorded answer when checking, and a
// message for each way a line can be wrong.

#include "trace_line/line_parser.h"
#include "trace_line/line_text.h"
#include "trace_line/session_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace zembra::trace_line;

struct Parsed {
    ParsedLine line;
    TracedCall call;
    bool isCall() const { return line.kind != LineKind::nothing && line.kind != LineKind::bad; }
};

Parsed parse(const std::string& text, bool withAnswer) {
    Parsed parsed;
    parsed.line = parseTraceLine(text, withAnswer, parsed.call);
    return parsed;
}

struct GoodLine {
    std::string text;
    std::string name;
    std::vector<std::int32_t> arguments;
};

TEST(TraceLineParser, TakesTheCallOfSimulatorAndTracerLines) {
    const std::vector<GoodLine> lines = {
        {"QOpenZembra -1", "QOpenZembra", {-1}},
        {"QCloseZembra", "QCloseZembra", {}},
        {"QShiftByte_OutIn 165 3 -1", "QShiftByte_OutIn", {165, 3, -1}},
        {"QSetPins -2147483648", "QSetPins", {-2147483648}},
        {"QSetPins 2147483647 -> 1 4us", "QSetPins", {2147483647}},
        {"AGet -> 1 value 85 2us", "AGet", {}},
        {"AGetProgList 0 -> 1 count 0 3us", "AGetProgList", {0}},
        {"AGetProgList 65536", "AGetProgList", {65536}},
        // Without checking, what follows the call is not read at all.
        {"AGetProgList 6 -> garbled", "AGetProgList", {6}},
        {"QGetPins -> not forwarded", "QGetPins", {}},
        {"  QShiftByte\t7   1", "QShiftByte", {7, 1}},
    };
    for (const GoodLine& line : lines) {
        const auto parsed = parse(line.text, false);
        ASSERT_TRUE(parsed.isCall()) << line.text << ": " << parsed.line.problem;
        EXPECT_EQ(parsed.call.name(), line.name) << line.text;
        EXPECT_EQ(parsed.call.arguments, line.arguments) << line.text;
        EXPECT_FALSE(parsed.call.answer) << line.text;
    }
}

TEST(TraceLineParser, SkipsBlankLinesAndComments) {
    for (const char* text : {"", "   ", "\t", " \r", "# QSetPins 85", "#"}) {
        const auto parsed = parse(text, true);
        EXPECT_EQ(parsed.line.kind, LineKind::nothing) << '"' << text << '"';
        EXPECT_EQ(parsed.line.problem, "") << '"' << text << '"';
    }
}

TEST(TraceLineParser, TellsEachKindOfTheTracersLines) {
    const struct {
        const char* text;
        LineKind kind;
    } lines[] = {
        {"QSetPins 85", LineKind::call},
        {"QSetPins 85 ...", LineKind::started},
        {"AGet ...", LineKind::started},
        {"AGetProgList 6 ...", LineKind::started},
        {"QSetPins 85 -> 1 4us", LineKind::returned},
        {"QGetPins -> did not return", LineKind::didNotReturn},
        {"QGetPins -> tried to end the process (exit 3)", LineKind::didNotReturn},
        {"QGetPins -> tried to end the process (ExitProcess 4294967295)", LineKind::didNotReturn},
        {"QGetPins -> not forwarded", LineKind::notForwarded},
    };
    for (const auto& line : lines) {
        for (const bool withAnswer : {false, true}) {
            const auto parsed = parse(line.text, withAnswer);
            if (withAnswer && (line.kind == LineKind::call || line.kind == LineKind::notForwarded))
                continue; // no answer to check: below
            EXPECT_EQ(parsed.line.kind, line.kind) << line.text << ": " << parsed.line.problem;
            EXPECT_EQ(bool(parsed.call.answer), withAnswer && line.kind == LineKind::returned)
                << line.text;
        }
    }
}

struct BadLine {
    std::string text;
    std::string problem;
};

TEST(TraceLineParser, NamesWhatIsWrongWithABadCall) {
    const std::vector<BadLine> lines = {
        {"QSetPin 85", "\"QSetPin\" is not an entry point of the programmer library"},
        {"qsetpins 85", "\"qsetpins\" is not an entry point of the programmer library"},
        {" -> 1 4us", "no entry point before \" -> \""},
        {"QSetPins", "QSetPins takes 1 argument, not 0"},
        {"QShiftByte 1", "QShiftByte takes 2 arguments, not 1"},
        {"QCloseZembra 0", "QCloseZembra takes no arguments, not 1"},
        {"AGet 0", "AGet takes no arguments, not 1"},
        {"QSetPins 0x55", "argument 1 of QSetPins, \"0x55\", is not a decimal integer"},
        {"QShiftByte 1 +3", "argument 2 of QShiftByte, \"+3\", is not a decimal integer"},
        {"QSetPins -", "argument 1 of QSetPins, \"-\", is not a decimal integer"},
        {"QSetPins 8.5", "argument 1 of QSetPins, \"8.5\", is not a decimal integer"},
        {"QSetPins 2147483648",
         "argument 1 of QSetPins, \"2147483648\", does not fit a signed 32-bit integer"},
        {"QSetPins -2147483649",
         "argument 1 of QSetPins, \"-2147483649\", does not fit a signed 32-bit integer"},
        {"QSetPins 99999999999999999999999",
         "argument 1 of QSetPins, \"99999999999999999999999\", does not fit a signed 32-bit "
         "integer"},
        {"AGetProgList -1", "the capacity -1 is below 0"},
        {"AGetProgList 65537", "the capacity 65537 is above 65536"},
        // The tracer writes a capacity above the bound as unchecked; such a line is refused too.
        {"AGetProgList 70000 -> 1 unchecked 5us", "the capacity 70000 is above 65536"},
        // The beginnings of the tracer's lines, as a full disk may leave them.
        {"QSetPins 85 .", "QSetPins takes 1 argument, not 2"},
        {"QSetPins 85 -", "QSetPins takes 1 argument, not 2"},
        {"QGetPi", "\"QGetPi\" is not an entry point of the programmer library"},
        {"...", "no entry point before \"...\""},
        // Two lines run together, as an older tracer wrote them after a call that faulted.
        {"QGetPinsAGet -> 1 value 4660 7us",
         "\"QGetPinsAGet\" is not an entry point of the programmer library"},
    };
    for (const BadLine& line : lines) {
        const auto parsed = parse(line.text, false);
        EXPECT_EQ(parsed.line.kind, LineKind::bad) << line.text;
        EXPECT_EQ(parsed.line.problem, line.problem) << line.text;
    }
}

// Whatever the input holds, a message shows it on one short line, with nothing raw that a
// terminal would act on.
TEST(TraceLineParser, ShowsTheInputEscapedAndCut) {
    const std::string longWord(10 * 1024 * 1024, 'Q');
    const std::vector<BadLine> lines = {
        {"\x1b[2J\x1b]0;owned\x07 1", "\"\\x1B[2J\\x1B]0;owned\\x07\" is not an entry point of "
                                      "the programmer library"},
        {std::string("QSet\0Pins\r 85", 13),
         "\"QSet\\x00Pins\\r\" is not an entry point of the programmer library"},
        {"QSetPins 8\x7F"
         "5",
         "argument 1 of QSetPins, \"8\\x7F5\", is not a decimal integer"},
        // A C1 control (CSI), raw and in UTF-8; an invalid byte; a quote and a backslash.
        {"Q\x9B\xC2\x9B\xC3\xA9\"\\",
         "\"Q\\x9B\\xC2\\x9B\xC3\xA9\\\"\\\\\" is not an entry point of the programmer library"},
        {longWord, "\"" + std::string(100, 'Q') +
                       "\"... (10485760 bytes) is not an entry point of the programmer library"},
        {"AGet -> 1 value " + longWord,
         "the value \"" + std::string(100, 'Q') +
             "\"... (10485760 bytes) is not a 32-bit decimal integer or none"},
    };
    for (const BadLine& line : lines) {
        const auto parsed = parse(line.text, true);
        EXPECT_EQ(parsed.line.kind, LineKind::bad) << line.problem;
        EXPECT_EQ(parsed.line.problem, line.problem);
    }
}

struct Answered {
    std::string text;
    CallAnswer answer;
};

TEST(TraceLineParser, ReadsTheRecordedAnswerWhenChecking) {
    const std::vector<Answered> lines = {
        {"QOpenZembra -1 -> 1 12us", {1, {}, {}, {}}},
        {"QSetPins 85 -> -7 4us", {-7, {}, {}, {}}},
        {"AGet -> 1 value 85 2us", {1, 85, {}, {}}},
        {"AGet -> 0 value none 2us", {0, {}, {}, {}}},
        {"AGet -> 1 value -2147483648 2us", {1, -2147483648, {}, {}}},
        {"AGetProgList 6 -> 1 count 2 entries 001234 ABCDEF 5us",
         {1, {}, 2, {0x001234u, 0xABCDEFu}}},
        // No more entries are held than the capacity, whatever the count.
        {"AGetProgList 2 -> 1 count 5 entries 001234 ABCDEF 5us",
         {1, {}, 5, {0x001234u, 0xABCDEFu}}},
        {"AGetProgList 6 -> 1 count 3 entries 001234 none ffffffff 5us",
         {1, {}, 3, {0x001234u, std::nullopt, 0xFFFFFFFFu}}},
        {"AGetProgList 6 -> 1 count none 2us", {1, {}, {}, {}}},
        {"AGetProgList 6 -> 1 count 0 3us", {1, {}, 0, {}}},
        {"AGetProgList 6 -> 1 count -1 3us", {1, {}, -1, {}}},
        {"AGetProgList 0 -> 1 count 4 3us", {1, {}, 4, {}}},
        // The tracer's record of a list written past its capacity.
        {"AGetProgList 1 -> 1 count 1 entries F00000 overrun 3 5us", {1, {}, 1, {0xF00000u}, 3}},
        {"AGetProgList 0 -> 1 count 0 overrun 1 5us", {1, {}, 0, {}, 1}},
        // The time is not part of the answer, so a line written by hand may leave it out.
        {"AGet -> 1 value 85", {1, 85, {}, {}}},
    };
    for (const Answered& line : lines) {
        const auto parsed = parse(line.text, true);
        ASSERT_TRUE(parsed.isCall()) << line.text << ": " << parsed.line.problem;
        ASSERT_TRUE(parsed.call.answer) << line.text;
        EXPECT_EQ(*parsed.call.answer, line.answer) << line.text;
    }
}

TEST(TraceLineParser, NamesWhatIsWrongWithARecordedAnswer) {
    const std::vector<BadLine> lines = {
        {"QSetPins 85", "no answer to check: the line has no \" -> \" after the call"},
        {"QSetPins 85 -> not forwarded",
         "the call was not forwarded when recorded, so there is no answer to check"},
        {"QSetPins 85 -> ", "the answer ends before the result"},
        {"QSetPins 85 -> 12us", "the answer ends before the result"},
        {"QSetPins 85 -> one 4us", "the result \"one\" is not a 32-bit decimal integer"},
        {"QSetPins 85 -> 4294967295 4us",
         "the result \"4294967295\" is not a 32-bit decimal integer"},
        {"QSetPins 85 -> 1 value 3 4us", "unexpected \"value\" at the end of the answer"},
        {"AGet -> 1 4us", "the answer ends before \"value\""},
        {"AGet -> 1 count 3 4us", "expected \"value\" in the answer, not \"count\""},
        {"AGet -> 1 value 0x55 4us", "the value \"0x55\" is not a 32-bit decimal integer or none"},
        {"AGetProgList 6 -> 1 value 3 4us", "expected \"count\" in the answer, not \"value\""},
        {"AGetProgList 6 -> 1 count 2 4us", "the answer ends before \"entries\""},
        {"AGetProgList 6 -> 1 count 2 entries 001234 4us", "the answer ends before entry 2"},
        {"AGetProgList 6 -> 1 count 1 entries 001234 ABCDEF 4us",
         "unexpected \"ABCDEF\" at the end of the answer"},
        {"AGetProgList 6 -> 1 count 1 entries 0012G4 4us",
         "entry 1 \"0012G4\" is not hexadecimal of at most 8 digits or none"},
        {"AGetProgList 6 -> 1 count 0 overrun 0 4us", "the overrun \"0\" is not a count above 0"},
        {"AGetProgList 6 -> 1 count 0 overrun 4us",
         "the answer ends before the entries past the capacity"},
        {"AGetProgList 6 -> 1 count 1 entries 100000000 4us",
         "entry 1 \"100000000\" is not hexadecimal of at most 8 digits or none"},
    };
    for (const BadLine& line : lines) {
        const auto parsed = parse(line.text, true);
        EXPECT_EQ(parsed.line.kind, LineKind::bad) << line.text;
        EXPECT_EQ(parsed.line.problem, line.problem) << line.text;
    }
}

TEST(TraceLineParser, ReadsWhoseCallALineIsAndWhenItStarted) {
    const struct {
        const char* text;
        LineKind kind;
        CallOrigin origin;
    } lines[] = {
        {"@4242 1 +0.000012 QOpenZembra -1 ...", LineKind::started, {4242, 1, 1, 12}},
        {"@4242 1 +0.000012 QOpenZembra -1 -> 1 3us", LineKind::returned, {4242, 1, 1, 12}},
        {"@7.3 4000000000 +3600.500000 AGet -> did not return",
         LineKind::didNotReturn,
         {7, 3, 4000000000u, 3600500000}},
        {"@4294967295.2 9 +0.000000 QGetPins -> not forwarded",
         LineKind::notForwarded,
         {4294967295u, 2, 9, 0}},
    };
    for (const auto& line : lines) {
        const auto parsed = parse(line.text, false);
        EXPECT_EQ(parsed.line.kind, line.kind) << line.text << ": " << parsed.line.problem;
        ASSERT_TRUE(parsed.call.origin) << line.text;
        EXPECT_EQ(parsed.call.origin->process, line.origin.process) << line.text;
        EXPECT_EQ(parsed.call.origin->thread, line.origin.thread) << line.text;
        EXPECT_EQ(parsed.call.origin->number, line.origin.number) << line.text;
        EXPECT_EQ(parsed.call.origin->startMicroseconds, line.origin.startMicroseconds)
            << line.text;

        // Written as it was read.
        std::string written;
        TextOut out(written);
        writeOrigin(out, *parsed.call.origin);
        EXPECT_EQ(written, std::string(line.text).substr(0, written.size())) << line.text;
    }
    // An old line says nothing of it.
    EXPECT_FALSE(parse("QOpenZembra -1 -> 1 3us", false).call.origin);
}

TEST(TraceLineParser, TellsALineBegunInTheNewFormatButNotWhole) {
    const std::string whole = "@4242 17 +1.250031 QSetPins 85 -> 1 4us";
    // Cut within its origin: it can't be read as anything.
    for (std::size_t length = 1; length <= std::string("@4242 17 +1.250031").size(); ++length)
        EXPECT_EQ(parse(whole.substr(0, length), true).line.kind, LineKind::cut)
            << whole.substr(0, length);
    const std::string session = sessionLine({0, 0, 4242, "zembra_dll_example"});
    for (std::size_t length = sessionLineStart.size(); length < session.size(); ++length) {
        const auto kind = parse(session.substr(0, length), true).line.kind;
        EXPECT_TRUE(kind == LineKind::cut || kind == LineKind::session)
            << session.substr(0, length);
    }
}

TEST(TraceLineParser, ReadsTheSessionLineAndMarkedLines) {
    const auto session = parse(
        "# zembra trace 2027-01-04T10:54:19.123456+01:00 process 4242 program zembra_dll_example",
        true);
    EXPECT_EQ(session.line.kind, LineKind::session);
    EXPECT_EQ(session.line.process, 4242u);
    // A simulator's line marked as the first after a cut.
    const auto marked = parse("@QSetPins 85", false);
    EXPECT_EQ(marked.line.kind, LineKind::call);
    EXPECT_EQ(marked.call.arguments, std::vector<std::int32_t>{85});
    EXPECT_FALSE(marked.call.origin);
    // A comment that merely begins like it.
    EXPECT_EQ(parse("# zembra tracer notes", true).line.kind, LineKind::nothing);
}

TEST(TraceLineGlue, FindsWhereALineGluedToACutOneBegins) {
    const struct {
        const char* text;
        std::size_t at;
    } lines[] = {
        {"QSetPins 8@QOpenZembra -1", 10},
        {"QSetPins 8# zembra trace 2027", 10},
        {"@4242 17 +1.2@4243 1 +0.000001 AGet ...", 13},
        {"# zembra trace 2027-01-04T10:54:19.12@4243 1 +0.000001 AGet ...", 37},
        {"@4242 17 +1.250031 QSetPins 85 -> 1 4us", std::string::npos},
        {"QSetPins 85", std::string::npos},
        {"# written by joe@example.com #1", std::string::npos},
        {"## a heading of a person's", std::string::npos},
        {"#@QCloseZembra", 1},
        {"# zem# zembra trace 2027", 5},
        {"# zem@30 1 +0.000001 QCloseZembra ...", 5},
    };
    for (const auto& line : lines)
        EXPECT_EQ(gluedLineAt(line.text), line.at) << line.text;
}

TEST(SessionLine, GivesTheLocalTimeWithItsOffsetTheProcessAndTheProgram) {
    // 2027-01-04T10:54:19.123456Z
    const std::int64_t moment = 1799060059123456;
    const struct {
        int offsetMinutes;
        const char* time;
    } times[] = {
        {0, "2027-01-04T10:54:19.123456+00:00"},
        {60, "2027-01-04T11:54:19.123456+01:00"},
        {-330, "2027-01-04T05:24:19.123456-05:30"},
        {-660, "2027-01-03T23:54:19.123456-11:00"},
    };
    for (const auto& time : times)
        EXPECT_EQ(isoLocalTime(moment, time.offsetMinutes), time.time) << time.offsetMinutes;
    EXPECT_EQ(isoLocalTime(951782400000000, 0), "2000-02-29T00:00:00.000000+00:00");
    EXPECT_EQ(isoLocalTime(-1, 0), "1969-12-31T23:59:59.999999+00:00");

    EXPECT_EQ(sessionLine({moment, 60, 4242, "zembra_dll_example"}),
              "# zembra trace 2027-01-04T11:54:19.123456+01:00 process 4242 program "
              "zembra_dll_example");
    // Nothing in the program's name can end the line or mark a glued one.
    const std::string odd = sessionLine({moment, 0, 1, "a@b#c\nd\\e.exe"});
    EXPECT_EQ(odd.substr(odd.find(" program ")), " program a\\x40b\\x23c\\x0Ad\\x5Ce.exe");
    EXPECT_EQ(gluedLineAt(odd), std::string::npos);
    EXPECT_EQ(sessionProcess(odd), 1u);
}

} // namespace
