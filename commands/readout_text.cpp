/*
 * Builds the label strings from plain values, with no call to the programmer.
 */
#include "commands/readout_text.h"

#include "text/hex_text.h"

#include <algorithm>

namespace zembra::commands {

using text::hexText;

std::string returnedValueText(bool stored, std::int32_t value) {
    std::string text = "Returned value: ";
    if (stored)
        text += hexText(std::uint32_t(value), 4);
    return text;
}

std::string programmerListText(std::int32_t count, const std::uint32_t* entries, int held) {
    std::string text = std::to_string(count);
    // Limits only the entries, not the printed count: with 6 held, a count of 9 prints "9" and six
    // entries, and -2 prints "-2" and none.
    const int shown = std::min<std::int64_t>(std::max<std::int32_t>(count, 0), std::max(held, 0));
    for (int i = 0; i < shown; ++i)
        text += ", " + hexText(entries[i], 6);
    return text;
}

} // namespace zembra::commands
