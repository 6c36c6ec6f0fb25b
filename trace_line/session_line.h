#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zembra::trace_line {

// The line that begins each session of the tracer, before its first call:
//   # zembra trace 2027-01-04T10:54:19.123456+01:00 process 4242 program zembra_dll_example
// the local date and time the session began (ISO 8601, to the microsecond, with the offset from
// UTC), the process's id and the program's file name. It begins with "#", so that a reader that
// knows nothing of it takes it for a comment.
inline constexpr std::string_view sessionLineStart = "# zembra trace ";

struct SessionStart {
    std::int64_t utcMicroseconds = 0; // since 1970-01-01T00:00:00Z
    int offsetMinutes = 0;            // local time minus UTC
    std::uint32_t process = 0;
    std::string program;
};

// "2027-01-04T10:54:19.123456+01:00": the local time of the moment given in UTC.
std::string isoLocalTime(std::int64_t utcMicroseconds, int offsetMinutes);

// The session's line, without its line end. The program's name is escaped so that the line
// stays one line and holds no '@' or '#' (which would mark a glued line): "\x40".
std::string sessionLine(const SessionStart& start);

// The process a session line names, or none when text is not a whole session line.
std::optional<std::uint32_t> sessionProcess(std::string_view text);

} // namespace zembra::trace_line
