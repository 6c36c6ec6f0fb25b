/*
 * Builds the text of a trace line's pieces from what a call returned and stored. Each piece starts
 * with its own space, so they join without separators and an empty one leaves no gap.
 */
#include "tracer/call_trace.h"

#include "text/hex_text.h"

namespace zembra::tracer {

std::string valueText(std::optional<std::int32_t> value) {
    return " value " + (value ? std::to_string(*value) : std::string("none"));
}

std::string listText(std::optional<std::int32_t> count,
                     const std::vector<std::optional<std::uint32_t>>& held,
                     int entriesPastCapacity) {
    std::string text = " count " + (count ? std::to_string(*count) : std::string("none"));
    if (!held.empty())
        text += " entries";
    // A count of 2 with 0x1234 held and the second entry not stored gives " count 2 entries 001234
    // none".
    for (const auto& entry : held)
        text += ' ' + (entry ? text::hexText(*entry, 6) : std::string("none"));
    if (entriesPastCapacity > 0)
        text += " overrun " + std::to_string(entriesPastCapacity);
    return text;
}

std::string forwardedEnding(std::int32_t result, const std::string& stored,
                            std::int64_t microseconds) {
    // Result 0, stored " value 26" and 15 microseconds give " -> 0 value 26 15us".
    return " -> " + std::to_string(result) + stored + ' ' + std::to_string(microseconds) + "us";
}

std::string forwardedLine(const std::string& call, std::int32_t result, const std::string& stored,
                          std::int64_t microseconds) {
    return call + forwardedEnding(result, stored, microseconds);
}

} // namespace zembra::tracer
