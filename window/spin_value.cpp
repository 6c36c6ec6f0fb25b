/*
 * Parses a spin edit's text in one pass, skipping blanks, taking a sign and then branching to
 * hexadecimal or decimal; spinValue adds the fallback to the minimum.
 */
#include "window/spin_value.h"

#include "text/hex_text.h"

namespace zembra::window {

std::optional<std::int32_t> spinNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;

    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    // Yields '\0' past the end, so the prefix tests can look ahead in short or empty text.
    const auto at = [&](std::size_t position) {
        return position < text.size() ? text[position] : '\0';
    };
    std::size_t hexStart = std::string::npos;
    if (at(i) == '$' || at(i) == 'x' || at(i) == 'X')
        hexStart = i + 1;
    else if (at(i) == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X'))
        hexStart = i + 2;

    if (hexStart != std::string::npos) {
        // The matched prefix keeps hexStart within the size, so this can't wrap; a lone "$" leaves
        // 0.
        const std::size_t digits = text.size() - hexStart;
        if (digits == 0 || digits > 8)
            return std::nullopt;
        std::uint32_t pattern = 0;
        for (std::size_t position = hexStart; position < text.size(); ++position) {
            const std::optional<int> digit = text::hexDigitValue(text[position]);
            if (!digit)
                return std::nullopt;
            pattern = pattern << 4 | std::uint32_t(*digit);
        }
        // Negation is done unsigned, where it wraps: "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives
        // 1.
        return std::int32_t(negative ? 0u - pattern : pattern);
    }

    if (i == text.size())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (text[i] - '0');
        // The extra 1 admits the magnitude of -2147483648; checking after each digit also keeps
        // long input from overflowing 64 bits.
        if (magnitude > std::int64_t(INT32_MAX) + 1)
            return std::nullopt;
    }
    if (!negative && magnitude > INT32_MAX)
        return std::nullopt;
    return std::int32_t(negative ? -magnitude : magnitude);
}

std::int32_t spinValue(const std::string& text, const SpinRange& range) {
    return spinNumber(text).value_or(range.minimum);
}

} // namespace zembra::window
