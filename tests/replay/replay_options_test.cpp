// The command line: zembra_replay [OPTION]... FILE.

#include "replay/replay_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace zembra::replay;

// Checks parseOptions() on argument lists without starting a program. Good lines must give
// options, whose fields are compared one by one; bad ones must give no options and the exact
// problem text. Both tests walk a table, so another command line to check is another row.
TEST(ReplayOptions, TakesTheOptionsInAnyOrderBeforeTheInput) {
    const struct {
        std::vector<std::string> arguments;
        std::optional<std::string> library;
        bool check;
        std::string input;
    } cases[] = {
        {{"session.trace"}, {}, false, "session.trace"},
        {{"-"}, {}, false, "-"},
        {{"--check", "--library", "/opt/libzembra.so", "s"}, "/opt/libzembra.so", true, "s"},
        {{"--library", "/opt/libzembra.so", "--check", "s"}, "/opt/libzembra.so", true, "s"},
        // After "--" a name beginning with "-" is the input.
        {{"--check", "--", "--odd name"}, {}, true, "--odd name"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseOptions(c.arguments);
        // The options are read next, so a case without them ends the test here, with the parser's
        // problem in the message.
        ASSERT_TRUE(parsed.options) << c.arguments.front() << ": " << parsed.problem;
        EXPECT_EQ(parsed.options->library, c.library);
        EXPECT_EQ(parsed.options->check, c.check);
        EXPECT_EQ(parsed.options->input, c.input);
    }
}

TEST(ReplayOptions, ReadsTheValuesOfTheOptionsForABenchAndACIServer) {
    const auto parsed =
        parseOptions({"--check", "--tolerance", "QCheckSupplyVoltage=2%", "--tolerance",
                      "QGetPins=1", "--pace", "recorded", "--timeout", "2.5", "--lines", "3-40",
                      "--repeat", "3", "--junit", "report.xml", "--summary", "s"});
    ASSERT_TRUE(parsed.options) << parsed.problem;
    const ReplayOptions& options = *parsed.options;
    ASSERT_EQ(options.tolerances.size(), 2u);
    EXPECT_EQ(options.tolerances[0].text(), "QCheckSupplyVoltage=2%");
    EXPECT_EQ(options.tolerances[1].text(), "QGetPins=1");
    ASSERT_TRUE(options.pace);
    EXPECT_TRUE(options.pace->recorded);
    EXPECT_EQ(options.timeoutMilliseconds, 2500);
    ASSERT_TRUE(options.lines);
    EXPECT_EQ(options.lines->first, 3);
    EXPECT_EQ(options.lines->last, 40);
    EXPECT_EQ(options.repeat, 3);
    EXPECT_EQ(options.junit, "report.xml");
    EXPECT_TRUE(options.summary);
    EXPECT_FALSE(options.plain());

    const auto fixed = parseOptions({"--pace", "250", "--timeout", "1", "s"});
    ASSERT_TRUE(fixed.options) << fixed.problem;
    EXPECT_FALSE(fixed.options->pace->recorded);
    EXPECT_EQ(fixed.options->pace->milliseconds, 250);
    EXPECT_EQ(fixed.options->timeoutMilliseconds, 1000);
    EXPECT_TRUE(parseOptions({"--check", "s"}).options->plain());
}

std::string timeoutProblem(const std::string& value) {
    return "--timeout takes the seconds a call may take, more than 0 and at most 86400, with up "
           "to three decimals, not \"" +
           value + "\"";
}

std::string linesProblem(const std::string& value) {
    return "--lines takes A-B, the first and the last line to replay, 1 <= A <= B, not \"" + value +
           "\"";
}

std::string toleranceAmountProblem(const std::string& value) {
    return "--tolerance \"" + value +
           "\": the difference allowed is a whole number, of percent (N%) or of the value itself "
           "(N)";
}

TEST(ReplayOptions, NamesWhatIsWrongWithTheCommandLine) {
    const struct {
        std::vector<std::string> arguments;
        std::string problem;
    } cases[] = {
        {{}, "no input given (FILE, or - for standard input)"},
        {{"--check"}, "no input given (FILE, or - for standard input)"},
        {{"--library"}, "--library needs the library's path"},
        {{"s", "--library"}, "--library needs the library's path"},
        {{"--verbose", "s"}, "unknown option --verbose"},
        {{"a.trace", "b.trace"}, "one input only, not also b.trace"},
        {{"s", "--pace"}, "--pace needs a value"},
        {{"--pace", "fast", "s"},
         "--pace takes \"recorded\" or a gap in milliseconds from 0 to 3600000, not \"fast\""},
        {{"--pace", "-5", "s"},
         "--pace takes \"recorded\" or a gap in milliseconds from 0 to 3600000, not \"-5\""},
        {{"--pace", "3600001", "s"},
         "--pace takes \"recorded\" or a gap in milliseconds from 0 to 3600000, not "
         "\"3600001\""},
        {{"--timeout", "0", "s"}, timeoutProblem("0")},
        {{"--timeout", "0.0001", "s"}, timeoutProblem("0.0001")},
        {{"--timeout", "86401", "s"}, timeoutProblem("86401")},
        {{"--timeout", "2s", "s"}, timeoutProblem("2s")},
        {{"--timeout", ".", "s"}, timeoutProblem(".")},
        {{"--timeout", "1.2.3", "s"}, timeoutProblem("1.2.3")},
        {{"--lines", "5", "s"}, linesProblem("5")},
        {{"--lines", "0-3", "s"}, linesProblem("0-3")},
        {{"--lines", "4-3", "s"}, linesProblem("4-3")},
        {{"--lines", "3-", "s"}, linesProblem("3-")},
        {{"--lines", "-3", "s"}, linesProblem("-3")},
        {{"--lines", "1--3", "s"}, linesProblem("1--3")},
        {{"--repeat", "0", "s"},
         "--repeat takes how many times to make the session, 1 to 1000000, not \"0\""},
        {{"--repeat", "1000001", "s"},
         "--repeat takes how many times to make the session, 1 to 1000000, not \"1000001\""},
        {{"--junit", "", "s"}, "--junit needs the report's path"},
        {{"--check", "--tolerance", "AGet=5", "s"},
         "--tolerance \"AGet=5\": AGet leaves no reply for AGet (QGetPins, QShiftByte_OutIn, "
         "QCheckGoButton and QCheckSupplyVoltage do)"},
        {{"--check", "--tolerance", "Supply=5", "s"},
         "--tolerance takes CALL=N% or CALL=N, CALL an entry point, not \"Supply=5\""},
        {{"--check", "--tolerance", "QCheckSupplyVoltage", "s"},
         "--tolerance takes CALL=N% or CALL=N, CALL an entry point, not "
         "\"QCheckSupplyVoltage\""},
        {{"--check", "--tolerance", "QCheckSupplyVoltage=-2%", "s"},
         toleranceAmountProblem("QCheckSupplyVoltage=-2%")},
        {{"--check", "--tolerance", "QCheckSupplyVoltage=%", "s"},
         toleranceAmountProblem("QCheckSupplyVoltage=%")},
        {{"--check", "--tolerance", "QCheckSupplyVoltage=2.5%", "s"},
         toleranceAmountProblem("QCheckSupplyVoltage=2.5%")},
        {{"--tolerance", "QCheckSupplyVoltage=2%", "s"},
         "--tolerance is for --check, which is not given"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseOptions(c.arguments);
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.problem, c.problem);
    }
}

} // namespace
