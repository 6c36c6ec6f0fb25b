#include "readout_text.h"

#include <algorithm>

namespace zembra::commands {

std::string hexText(std::uint32_t value, int minWidth) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), digits[value & 0xFu]);
        value >>= 4;
    } while (value != 0);
    if (int(text.size()) < minWidth)
        text.insert(0, std::size_t(minWidth) - text.size(), '0');
    return text;
}

std::string returnedValueText(bool stored, std::int32_t value) {
    std::string text = "Returned value: ";
    if (stored)
        text += hexText(std::uint32_t(value), 4);
    return text;
}

std::string programmerListText(std::int32_t count, const std::uint32_t* entries, int held) {
    std::string text = std::to_string(count);
    const int shown = std::min<std::int64_t>(std::max<std::int32_t>(count, 0), std::max(held, 0));
    for (int i = 0; i < shown; ++i)
        text += ", " + hexText(entries[i], 6);
    return text;
}

} // namespace zembra::commands
