#pragma once

#include <string>
#include <vector>

// The trace's lines with the duration that ends each forwarded call's line (" 12us") taken off,
// so they can be compared with what is expected. A line that should have a duration and lacks
// one is marked "<no duration>" so that it does not compare equal.
inline std::vector<std::string> withoutDurations(const std::vector<std::string>& lines) {
    std::vector<std::string> result;
    for (const std::string& line : lines) {
        const auto blank = line.rfind(' ');
        const std::string last = blank == std::string::npos ? line : line.substr(blank + 1);
        const bool isDuration = last.size() > 2 && last.compare(last.size() - 2, 2, "us") == 0 &&
                                last.find_first_not_of("0123456789") == last.size() - 2;
        if (isDuration)
            result.push_back(line.substr(0, blank));
        else if (line.find(" -> ") != std::string::npos &&
                 line.find(" -> not forwarded") == std::string::npos)
            result.push_back(line + " <no duration>");
        else
            result.push_back(line);
    }
    return result;
}
