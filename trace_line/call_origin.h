#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zembra::trace_line {

// Whose call a line is, and when it started. Every line the tracer writes for a call begins
// with it:
//   @PROCESS[.THREAD] NUMBER +SECONDS CALL ...
//   @4242 17 +1.250031 QSetPins 85 -> 1 4us
// PROCESS is the process's id; THREAD is left out for the first thread that called, and is 2,
// 3, ... for the others in the order they first called; NUMBER counts the calls of the session
// from 1, so that a call's lines are paired by PROCESS and NUMBER whatever other lines are
// written between them; SECONDS is when the call started, since the session began, to the
// microsecond.
struct CallOrigin {
    std::uint32_t process = 0;
    std::uint32_t thread = 1;
    std::uint32_t number = 0;
    std::int64_t startMicroseconds = 0;
};

// What begins each of the tracer's lines of a call, and marks where a line glued to a cut one
// begins.
inline constexpr char lineStart = '@';

// Writes the origin and the blank after it into Out (see line_text.h).
template <typename Out> void writeOrigin(Out& out, const CallOrigin& origin) {
    out << lineStart << std::int64_t(origin.process);
    if (origin.thread != 1)
        out << '.' << std::int64_t(origin.thread);
    out << ' ' << std::int64_t(origin.number) << std::string_view(" +")
        << std::int64_t(origin.startMicroseconds / 1000000) << '.';
    char digits[6];
    std::int64_t fraction = origin.startMicroseconds % 1000000;
    for (int i = 5; i >= 0; --i, fraction /= 10)
        digits[i] = char('0' + fraction % 10);
    out << std::string_view(digits, 6) << ' ';
}

namespace origin_reading {

// The decimal digits at the start of text, up to 10 of them, as a 32-bit value, taken off text
// with the character after them, which must be end; none when they are not so.
inline std::optional<std::uint32_t> digitsUpTo(std::string_view& text, char end) {
    std::size_t at = 0;
    std::uint64_t value = 0;
    while (at < text.size() && at <= 10 && text[at] >= '0' && text[at] <= '9')
        value = value * 10 + std::uint64_t(text[at++] - '0');
    if (at == 0 || at > 10 || at >= text.size() || text[at] != end || value > 0xFFFFFFFFu)
        return std::nullopt;
    text.remove_prefix(at + 1);
    return std::uint32_t(value);
}

} // namespace origin_reading

// Reads the origin at the start of text ("@4242 17 +1.250031 "), taking it and its blank off
// text; none, with text left as it was, when text does not begin with a whole one.
inline std::optional<CallOrigin> readOrigin(std::string_view& text) {
    using origin_reading::digitsUpTo;
    std::string_view rest = text;
    if (rest.empty() || rest.front() != lineStart)
        return std::nullopt;
    rest.remove_prefix(1);
    CallOrigin origin;
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
        ++digits;
    const bool hasThread = digits < rest.size() && rest[digits] == '.';
    const auto process = digitsUpTo(rest, hasThread ? '.' : ' ');
    const auto thread = hasThread ? digitsUpTo(rest, ' ') : std::optional<std::uint32_t>(1);
    const auto number = process && thread ? digitsUpTo(rest, ' ') : std::nullopt;
    if (!number || rest.empty() || rest.front() != '+')
        return std::nullopt;
    rest.remove_prefix(1);
    const auto seconds = digitsUpTo(rest, '.');
    if (!seconds || rest.size() < 7 || rest[6] != ' ')
        return std::nullopt;
    std::int64_t fraction = 0;
    for (const char c : rest.substr(0, 6)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        fraction = fraction * 10 + (c - '0');
    }
    rest.remove_prefix(7);
    origin.process = *process;
    origin.thread = *thread;
    origin.number = *number;
    origin.startMicroseconds = std::int64_t(*seconds) * 1000000 + fraction;
    text = rest;
    return origin;
}

} // namespace zembra::trace_line
