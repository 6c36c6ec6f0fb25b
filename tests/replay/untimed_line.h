#pragma once

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

// A trace line with its time, the last word such as "12us", made "Tus", so that lines compare
// whatever the calls took.
inline std::string untimedLine(std::string line) {
    const std::size_t blank = line.rfind(' ');
    if (blank == std::string::npos || line.size() < blank + 4 ||
        line.compare(line.size() - 2, 2, "us") != 0)
        return line;
    for (std::size_t i = blank + 1; i + 2 < line.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(line[i])))
            return line;
    return line.substr(0, blank) + " Tus";
}

// The lines of a text, each without its line end ("\n" or "\r\n").
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The lines of a trace, each with its time made "Tus".
inline std::vector<std::string> untimedLines(const std::string& text) {
    std::vector<std::string> lines = linesOf(text);
    for (std::string& line : lines)
        line = untimedLine(line);
    return lines;
}
