#include "replay/line_range.h"

#include "replay/session_reader.h"
#include "trace_line/decimal_text.h"
#include "trace_line/message_text.h"

#include <algorithm>

namespace zembra::replay {

std::optional<LineRange> parseLineRange(std::string_view text, std::string& problem) {
    const std::size_t dash = text.find('-');
    if (dash != std::string_view::npos && dash > 0) {
        const std::string_view firstText = text.substr(0, dash);
        const std::string_view lastText = text.substr(dash + 1);
        const auto first = trace_line::decimalValue(firstText);
        const auto last = trace_line::decimalValue(lastText);
        // decimalValue takes a sign; a range is written with digits only.
        if (first && last && firstText.front() != '-' && !lastText.empty() &&
            lastText.front() != '-' && *first >= 1 && *first <= *last) {
            const std::int64_t most = mostLines;
            return LineRange{int(std::min(*first, most + 1)), int(std::min(*last, most + 1))};
        }
    }
    problem = "--lines takes A-B, the first and the last line to replay, 1 <= A <= B, not " +
              trace_line::quotedInput(text);
    return std::nullopt;
}

} // namespace zembra::replay
