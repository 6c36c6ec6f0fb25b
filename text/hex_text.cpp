/*
 * Converts between numbers and hexadecimal digits with plain arithmetic, independent of the
 * locale.
 */
#include "text/hex_text.h"

namespace zembra::text {

std::string hexText(std::uint32_t value, int minWidth) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    // Runs at least once, so 0 still gives "0"; 0x1F gives "F", then "1F".
    do {
        text.insert(text.begin(), digits[value & 0xFu]);
        value >>= 4;
    } while (value != 0);
    // Compared as int, so a negative minWidth pads nothing.
    if (int(text.size()) < minWidth)
        text.insert(0, std::size_t(minWidth) - text.size(), '0');
    return text;
}

std::optional<int> hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

} // namespace zembra::text
