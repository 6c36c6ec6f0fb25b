#pragma once

#include "replay/line_range.h"
#include "replay/replay_pace.h"
#include "replay/reply_tolerance.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zembra::replay {

inline constexpr const char* usageText =
    "usage: zembra_replay [--library PATH] [--check] [--tolerance CALL=N%|CALL=N]...\n"
    "                     [--pace recorded|MS] [--timeout SECONDS] [--lines A-B] [--repeat N]\n"
    "                     [--junit FILE] [--summary] FILE";

// What --help prints after the usage.
inline constexpr const char* helpText =
    "Makes the calls of a trace (FILE, or - for standard input) again, in order, and prints\n"
    "each call's line as the tracer writes it.\n"
    "  --library PATH     the programmer library to call (default: found as the window finds it)\n"
    "  --check            compare each answer with the one the tracer's line records\n"
    "  --tolerance CALL=N%, --tolerance CALL=N\n"
    "                     with --check, the value AGet returns for a reply left by CALL may\n"
    "                     differ from the recorded one by N percent of it, or by N (repeatable;\n"
    "                     QCheckSupplyVoltage=2% for a supply within 2%); all else is exact\n"
    "  --pace recorded    before each call, wait the gap between the recorded starts of that\n"
    "                     call and the one before (a trace that records no starts waits nothing)\n"
    "  --pace MS          wait MS milliseconds after each call before the next\n"
    "  --timeout SECONDS  a call that has not returned by then ends the replay, status 5\n"
    "  --lines A-B        make only the calls recorded on lines A to B of FILE\n"
    "  --repeat N         make the whole session N times; each difference names its round\n"
    "  --junit FILE       write a JUnit XML report: one testcase per call made\n"
    "  --summary          at the end, on standard error, one line per entry point called:\n"
    "                     calls, how many differed, mean and longest time\n"
    "Exit status: 0 done, 1 an answer differed, 2 bad input or no library, 3 a call faulted,\n"
    "4 standard output or error could not be written, 5 a call did not return in time.";

// The most rounds --repeat makes.
inline constexpr int mostRounds = 1'000'000;

struct ReplayOptions {
    std::optional<std::string> library; // the library's path, as given; none: the program's rules
    bool check = false;
    std::vector<ReplyTolerance> tolerances;          // --tolerance, in the order given
    std::optional<Pace> pace;                        // none: nothing waits
    std::optional<std::int64_t> timeoutMilliseconds; // none: a call may take as long as it takes
    std::optional<LineRange> lines;                  // none: every line
    int repeat = 1;
    std::optional<std::string> junit; // the report's path
    bool summary = false;
    std::string input; // "-" for standard input
    bool help = false; // --help: print the usage and make no call

    // Whether any option that changes the per-call loop is given.
    bool plain() const {
        return tolerances.empty() && !pace && !timeoutMilliseconds && !lines && repeat == 1 &&
               !junit && !summary;
    }
};

struct ParsedOptions {
    std::optional<ReplayOptions> options; // none when the command line is wrong
    std::string problem;                  // what is wrong with it then
};

// zembra_replay [OPTION]... FILE, the options in any order before FILE; "--" ends the options.
ParsedOptions parseOptions(const std::vector<std::string>& arguments);

} // namespace zembra::replay
