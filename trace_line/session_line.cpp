#include "trace_line/session_line.h"

#include <cstdio>

namespace zembra::trace_line {

namespace {

constexpr std::string_view processWord = "process ";
constexpr std::string_view programWord = " program ";

// The civil date of a day counted from 1970-01-01 (Howard Hinnant's algorithm).
void civilDate(std::int64_t days, int& year, int& month, int& day) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    year = int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

std::int64_t floorDivide(std::int64_t value, std::int64_t by) {
    return value / by - (value % by < 0 ? 1 : 0);
}

} // namespace

std::string isoLocalTime(std::int64_t utcMicroseconds, int offsetMinutes) {
    const std::int64_t local = utcMicroseconds + std::int64_t(offsetMinutes) * 60000000;
    const std::int64_t seconds = floorDivide(local, 1000000);
    const std::int64_t days = floorDivide(seconds, 86400);
    const std::int64_t ofDay = seconds - days * 86400;
    int year = 0;
    int month = 0;
    int day = 0;
    civilDate(days, year, month, day);
    const int offset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%06d%c%02d:%02d", year, month,
                  day, int(ofDay / 3600), int(ofDay / 60 % 60), int(ofDay % 60),
                  int(local - seconds * 1000000), offsetMinutes < 0 ? '-' : '+', offset / 60,
                  offset % 60);
    return text;
}

std::string sessionLine(const SessionStart& start) {
    std::string line(sessionLineStart);
    line += isoLocalTime(start.utcMicroseconds, start.offsetMinutes);
    line += ' ';
    line += processWord;
    line += std::to_string(start.process);
    line += programWord;
    for (const char c : start.program) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '@' || c == '#' || c == '\\') {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(byte));
            line += escaped;
        } else {
            line += c;
        }
    }
    return line;
}

std::optional<std::uint32_t> sessionProcess(std::string_view text) {
    if (text.substr(0, sessionLineStart.size()) != sessionLineStart)
        return std::nullopt;
    const std::size_t at = text.find(processWord, sessionLineStart.size());
    if (at == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(at + processWord.size());
    const std::size_t end = text.find(programWord);
    if (end == 0 || end == std::string_view::npos || end > 10)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text.substr(0, end)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + std::uint64_t(c - '0');
    }
    if (value > 0xFFFFFFFFu)
        return std::nullopt;
    return std::uint32_t(value);
}

} // namespace zembra::trace_line
