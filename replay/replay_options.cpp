/*
 * Reads the command line from left to right and returns either the options or the first problem
 * met.
 */
#include "replay/replay_options.h"

#include "replay/message_text.h"

namespace zembra::replay {

ParsedOptions parseOptions(const std::vector<std::string>& arguments) {
    ReplayOptions options;
    std::optional<std::string> input;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" is no option but the input; after "--", a name such as "-x" is an input too.
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (isOption && argument == "--") {
            optionsEnded = true;
        } else if (isOption && argument == "--check") {
            options.check = true;
        } else if (isOption && argument == "--help") {
            options.help = true;
        } else if (isOption && argument == "--library") {
            // The next argument is taken as the path whatever it looks like, even "--check", and
            // ++i keeps it from being read again.
            if (i + 1 == arguments.size() || arguments[i + 1].empty())
                return {std::nullopt, "--library needs the library's path"};
            options.library = arguments[++i];
        } else if (isOption) {
            return {std::nullopt, "unknown option " + shownPath(argument)};
        } else if (input) {
            return {std::nullopt, "one input only, not also " + shownPath(argument)};
        } else {
            input = argument;
        }
    }
    // Help needs no input, so this comes before the test for one; a wrong argument has already
    // returned its problem.
    if (options.help)
        return {options, std::string()};
    if (!input)
        return {std::nullopt, "no input given (FILE, or - for standard input)"};
    options.input = *input;
    return {options, std::string()};
}

} // namespace zembra::replay
