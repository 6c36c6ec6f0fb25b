/*
 * Reads decimal text by hand, refusing blanks, a plus sign and a lone "-".
 */
#include "trace_line/decimal_text.h"

namespace zembra::trace_line {

std::optional<std::int64_t> decimalValue(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    constexpr std::int64_t bound = std::int64_t(1) << 40;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Stops growing at 2^40, so a step yields at most about ten times that and can't overflow
        // 64 bits. Later characters are still checked to be digits.
        if (value < bound)
            value = value * 10 + (c - '0');
    }
    if (value > bound)
        value = bound;
    return negative ? -value : value;
}

} // namespace zembra::trace_line
