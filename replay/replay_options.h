#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zembra::replay {

inline constexpr const char* usageText = "usage: zembra_replay [--library PATH] [--check] FILE";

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
