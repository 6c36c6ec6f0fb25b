#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace zembra::testing {

// The lines of a text file; none when it does not exist.
inline std::vector<std::string> fileLines(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

} // namespace zembra::testing
