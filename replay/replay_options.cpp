#include "replay/replay_options.h"

#include "replay/call_timeout.h"
#include "trace_line/decimal_text.h"
#include "trace_line/message_text.h"

namespace zembra::replay {

namespace {

std::optional<int> parseRepeat(std::string_view text, std::string& problem) {
    const auto rounds = trace_line::decimalValue(text);
    if (rounds && *rounds >= 1 && *rounds <= mostRounds)
        return int(*rounds);
    problem = "--repeat takes how many times to make the session, 1 to " +
              std::to_string(mostRounds) + ", not " + trace_line::quotedInput(text);
    return std::nullopt;
}

} // namespace

ParsedOptions parseOptions(const std::vector<std::string>& arguments) {
    ReplayOptions options;
    std::optional<std::string> input;
    bool optionsEnded = false;
    std::string problem;
    // The value of the option at i, stepping over it; none when there is none.
    const auto valueOf = [&](std::size_t& i) -> std::optional<std::string> {
        if (i + 1 == arguments.size() || arguments[i + 1].empty())
            return std::nullopt;
        return arguments[++i];
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (isOption && argument == "--") {
            optionsEnded = true;
        } else if (isOption && argument == "--check") {
            options.check = true;
        } else if (isOption && argument == "--help") {
            options.help = true;
        } else if (isOption && argument == "--summary") {
            options.summary = true;
        } else if (isOption && argument == "--library") {
            const auto value = valueOf(i);
            if (!value)
                return {std::nullopt, "--library needs the library's path"};
            options.library = *value;
        } else if (isOption && argument == "--junit") {
            const auto value = valueOf(i);
            if (!value)
                return {std::nullopt, "--junit needs the report's path"};
            options.junit = *value;
        } else if (isOption &&
                   (argument == "--tolerance" || argument == "--pace" || argument == "--timeout" ||
                    argument == "--lines" || argument == "--repeat")) {
            const auto value = valueOf(i);
            if (!value)
                return {std::nullopt, argument + " needs a value"};
            bool parsed = false;
            if (argument == "--tolerance") {
                const auto tolerance = parseReplyTolerance(*value, problem);
                if ((parsed = tolerance.has_value()))
                    options.tolerances.push_back(*tolerance);
            } else if (argument == "--pace") {
                options.pace = parsePace(*value, problem);
                parsed = options.pace.has_value();
            } else if (argument == "--timeout") {
                options.timeoutMilliseconds = parseTimeout(*value, problem);
                parsed = options.timeoutMilliseconds.has_value();
            } else if (argument == "--lines") {
                options.lines = parseLineRange(*value, problem);
                parsed = options.lines.has_value();
            } else {
                const auto rounds = parseRepeat(*value, problem);
                if ((parsed = rounds.has_value()))
                    options.repeat = *rounds;
            }
            if (!parsed)
                return {std::nullopt, problem};
        } else if (isOption) {
            return {std::nullopt, "unknown option " + trace_line::shownPath(argument)};
        } else if (input) {
            return {std::nullopt, "one input only, not also " + trace_line::shownPath(argument)};
        } else {
            input = argument;
        }
    }
    if (options.help)
        return {options, std::string()};
    if (!options.tolerances.empty() && !options.check)
        return {std::nullopt, "--tolerance is for --check, which is not given"};
    if (!input)
        return {std::nullopt, "no input given (FILE, or - for standard input)"};
    options.input = *input;
    return {options, std::string()};
}

} // namespace zembra::replay
