/*
 * Parses in one pass from left to right: blanks, a sign, an optional hexadecimal prefix, then
 * digits that must reach the end of the text, so even a trailing blank makes it no number.
 * Hexadecimal input wraps to a signed value, while decimal input is checked against the range.
 */
#include "spin_value.h"

#include <cctype>

namespace zembra {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::int32_t> spinNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;

    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    // Reads a position past the end as a null character, so the prefix tests need no length
    // checks.
    const auto rest = [&](std::size_t at) { return at < text.size() ? text[at] : '\0'; };
    std::size_t hexStart = std::string::npos;
    if (rest(i) == '$' || rest(i) == 'x' || rest(i) == 'X')
        hexStart = i + 1;
    else if (rest(i) == '0' && (rest(i + 1) == 'x' || rest(i + 1) == 'X'))
        hexStart = i + 2;

    if (hexStart != std::string::npos) {
        // Cannot wrap below zero, since the prefix just matched lies within the text.
        const std::size_t digits = text.size() - hexStart;
        if (digits == 0 || digits > 8)
            return std::nullopt;
        std::uint32_t pattern = 0;
        for (std::size_t at = hexStart; at < text.size(); ++at) {
            const int digit = hexDigit(text[at]);
            if (digit < 0)
                return std::nullopt;
            pattern = pattern << 4 | std::uint32_t(digit);
        }
        // Negation is modulo 2^32: "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1.
        return std::int32_t(negative ? 0u - pattern : pattern);
    }

    if (i == text.size())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        magnitude = magnitude * 10 + (text[i] - '0');
        // One more than INT32_MAX is let through for "-2147483648". Checking after each digit also
        // keeps a long text from overflowing the 64-bit sum.
        if (magnitude > std::int64_t(INT32_MAX) + 1)
            return std::nullopt;
    }
    if (!negative && magnitude > INT32_MAX)
        return std::nullopt;
    return std::int32_t(negative ? -magnitude : magnitude);
}

} // namespace zembra
