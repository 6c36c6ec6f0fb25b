#include "call_trace.h"

#include <cinttypes>
#include <cstdio>

namespace zembra::tracer {

namespace {

std::string hexText(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%06" PRIX32, value);
    return text;
}

} // namespace

std::string valueText(std::optional<std::int32_t> value) {
    return " value " + (value ? std::to_string(*value) : std::string("none"));
}

std::string listText(std::optional<std::int32_t> count,
                     const std::vector<std::optional<std::uint32_t>>& held) {
    if (!count)
        return " count none";
    std::string text = " count " + std::to_string(*count);
    if (!held.empty())
        text += " entries";
    for (const auto& entry : held)
        text += ' ' + (entry ? hexText(*entry) : std::string("none"));
    return text;
}

std::string forwardedLine(const std::string& call, std::int32_t result, const std::string& stored,
                          std::int64_t microseconds) {
    return call + " -> " + std::to_string(result) + stored + ' ' + std::to_string(microseconds) +
           "us";
}

std::string notForwardedLine(const std::string& call) {
    return call + " -> not forwarded";
}

} // namespace zembra::tracer
