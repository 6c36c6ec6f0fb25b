#include "trace_line/line_text.h"

namespace zembra::trace_line {

std::string valueText(std::optional<std::int32_t> value) {
    std::string text;
    TextOut out(text);
    writeValueText(out, value);
    return text;
}

std::string listText(std::optional<std::int32_t> count,
                     const std::vector<std::optional<std::uint32_t>>& held,
                     int entriesPastCapacity) {
    std::string text;
    TextOut out(text);
    writeListText(out, count, held, entriesPastCapacity);
    return text;
}

std::string storedText(EntryPoint entryPoint, const CallAnswer& answer) {
    std::string text;
    TextOut out(text);
    writeStoredText(out, entryPoint, answer);
    return text;
}

std::string forwardedEnding(std::int32_t result, const std::string& stored,
                            std::int64_t microseconds) {
    std::string text;
    TextOut out(text);
    out << answerSeparator << std::int64_t(result) << std::string_view(stored) << ' '
        << microseconds << durationUnit;
    return text;
}

std::string forwardedLine(const std::string& call, std::int32_t result, const std::string& stored,
                          std::int64_t microseconds) {
    return call + forwardedEnding(result, stored, microseconds);
}

} // namespace zembra::trace_line
