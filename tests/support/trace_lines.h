#pragma once

#include "trace_line/call_origin.h"
#include "trace_line/session_line.h"

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

// The lines of traces as the tests compare them: the time each returned call took, which no
// test can know, taken off or made "Tus"; and whose call each line is and when it started, and
// the session's line, taken off, so that they compare with the calls they hold.

// The line without the origin it begins with ("@4242 17 +1.250031 ").
inline std::string withoutOrigin(std::string line) {
    std::string_view rest = line;
    if (zembra::trace_line::readOrigin(rest))
        return std::string(rest);
    return line;
}

// The lines without their origins, and without the session lines.
inline std::vector<std::string> callLines(const std::vector<std::string>& lines) {
    std::vector<std::string> calls;
    for (const std::string& line : lines)
        if (line.compare(0, zembra::trace_line::sessionLineStart.size(),
                         zembra::trace_line::sessionLineStart) != 0)
            calls.push_back(withoutOrigin(line));
    return calls;
}

// Where the duration that ends a returned call's line (" 12us") begins, or npos when the line
// ends in none.
inline std::size_t durationStart(const std::string& line) {
    const auto blank = line.rfind(' ');
    if (blank == std::string::npos || line.size() < blank + 4 ||
        line.compare(line.size() - 2, 2, "us") != 0 ||
        line.find_first_not_of("0123456789", blank + 1) != line.size() - 2)
        return std::string::npos;
    return blank;
}

// A trace line with its time, the last word such as "12us", made "Tus", so that lines compare
// whatever the calls took.
inline std::string untimedLine(std::string line) {
    const std::size_t duration = durationStart(line);
    if (duration == std::string::npos)
        return line;
    return line.substr(0, duration) + " Tus";
}

// A trace's text without its session lines and the origins of its lines; a last line without
// its line end stays so.
inline std::string callsText(const std::string& text) {
    std::string calls;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(at, next - at);
        if (line.compare(0, zembra::trace_line::sessionLineStart.size(),
                         zembra::trace_line::sessionLineStart) != 0)
            calls += withoutOrigin(line);
        at = next;
    }
    return calls;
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

// The calls' lines of a trace, each with its time made "Tus".
inline std::vector<std::string> untimedLines(const std::string& text) {
    std::vector<std::string> lines = callLines(linesOf(text));
    for (std::string& line : lines)
        line = untimedLine(line);
    return lines;
}

// What to do with the line written before a call is forwarded, "CALL ...".
enum class StartedLines {
    // Taken off where the next line tells how the same call ended ("CALL -> "), so that a trace
    // compares with the calls it holds; one that stands alone is marked "<no ending>".
    folded,
    kept,
};

// The trace's call lines with the duration that ends each returned call's line (" 12us") taken
// off, so they can be compared with what is expected. A line that should have a duration and
// lacks one is marked "<no duration>" so that it does not compare equal.
inline std::vector<std::string> withoutDurations(const std::vector<std::string>& traceLines,
                                                 StartedLines started = StartedLines::folded) {
    const std::vector<std::string> lines = callLines(traceLines);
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
        const std::size_t duration = durationStart(line);
        if (duration != std::string::npos)
            result.push_back(line.substr(0, duration));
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
