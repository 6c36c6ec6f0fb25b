// The command line: zembra_replay [--library PATH] [--check] FILE.

#include "replay/replay_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zembra::replay::parseOptions;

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
    };
    for (const auto& c : cases) {
        const auto parsed = parseOptions(c.arguments);
        // Checked apart from the text, since a line could be reported as wrong and still give
        // options.
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.problem, c.problem);
    }
}

} // namespace
