#pragma once

#include <cctype>
#include <string>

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
