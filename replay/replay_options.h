#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zembra::replay {

inline constexpr const char* usageText = "usage: zembra_replay [--library PATH] [--check] FILE";

// What --help prints after the usage.
inline constexpr const char* helpText =
    "Makes the calls of a trace (FILE, or - for standard input) again, in order, and prints\n"
    "each call's line as the tracer writes it.\n"
    "  --library PATH  the programmer library to call (default: found as the window finds it)\n"
    "  --check         compare each answer with the one the tracer's line records\n"
    "Exit status: 0 done, 1 an answer differed, 2 bad input or no library, 3 a call faulted,\n"
    "4 standard output or error could not be written.";

struct ReplayOptions {
    std::optional<std::string> library; // the library's path, as given; none: the program's rules
    bool check = false;
    std::string input; // "-" for standard input
    bool help = false; // --help: print the usage and make no call
};

struct ParsedOptions {
    std::optional<ReplayOptions> options; // none when the command line is wrong
    std::string problem;                  // what is wrong with it then
};

// zembra_replay [--library PATH] [--check] FILE, the options in any order before FILE; "--"
// ends the options.
ParsedOptions parseOptions(const std::vector<std::string>& arguments);

} // namespace zembra::replay
