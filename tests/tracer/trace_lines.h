#pragma once

#include <string>
#include <vector>

// What to do with the line written before a call is forwarded, "CALL ...".
enum class StartedLines {
    // Taken off where the next line tells how the same call ended ("CALL -> "), so that a trace
    // compares with the calls it holds; one that stands alone is marked "<no ending>".
    folded,
    kept,
};

// The trace's lines with the duration that ends each returned call's line (" 12us") taken off,
// so they can be compared with what is expected. A line that should have a duration and lacks
// one is marked "<no duration>" so that it does not compare equal.
inline std::vector<std::string> withoutDurations(const std::vector<std::string>& lines,
                                                 StartedLines started = StartedLines::folded) {
    const std::string startedEnding = " ...";
    std::vector<std::string> result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const bool isStarted = line.size() > startedEnding.size() &&
                               line.compare(line.size() - startedEnding.size(),
                                            startedEnding.size(), startedEnding) == 0;
        if (isStarted && started == StartedLines::folded) {
            const std::string call = line.substr(0, line.size() - startedEnding.size());
            if (i + 1 < lines.size() &&
                lines[i + 1].compare(0, call.size() + 4, call + " -> ") == 0)
                continue;
            result.push_back(line + " <no ending>");
            continue;
        }
        const auto blank = line.rfind(' ');
        const std::string last = blank == std::string::npos ? line : line.substr(blank + 1);
        const bool isDuration = last.size() > 2 && last.compare(last.size() - 2, 2, "us") == 0 &&
                                last.find_first_not_of("0123456789") == last.size() - 2;
        if (isDuration)
            result.push_back(line.substr(0, blank));
        else if (line.find(" -> ") != std::string::npos &&
                 line.find(" -> not forwarded") == std::string::npos &&
                 line.find(" -> did not return") == std::string::npos &&
                 line.find(" -> tried to end the process (") == std::string::npos)
            result.push_back(line + " <no duration>");
        else
            result.push_back(line);
    }
    return result;
}
