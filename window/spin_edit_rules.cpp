#include "window/spin_edit_rules.h"

#include "window/spin_value.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zembra::window {

namespace {

// Takes 64 bits so that a sum beyond the 32-bit limits arrives intact.
std::int32_t clamped(std::int64_t number, const SpinRange& range) {
    if (number < range.minimum)
        return range.minimum;
    if (number > range.maximum)
        return range.maximum;
    return std::int32_t(number);
}

} // namespace

bool spinAcceptsTyped(char32_t typed, char32_t decimalSeparator) {
    return (typed >= U'0' && typed <= U'9') || typed == U'+' || typed == U'-' ||
           typed == decimalSeparator;
}

std::string spinStepped(const std::string& text, int steps, const SpinRange& range) {
    // Widening before the addition avoids signed overflow: 2147483647 plus 1 is clamped as
    // 2147483648.
    return std::to_string(clamped(std::int64_t(spinValue(text, range)) + steps, range));
}

std::optional<std::string> spinTextOnLeaving(const std::string& text, const SpinRange& range) {
    const std::optional<std::int32_t> number = spinNumber(text);
    // A number already in range keeps its spelling, so "$10" isn't rewritten as "16".
    if (!number || clamped(*number, range) == *number)
        return std::nullopt;
    return std::to_string(clamped(*number, range));
}

std::optional<std::string> spinTextSetTo(double number, const SpinRange& range) {
    if (std::isnan(number))
        return std::nullopt;
    const double inRange = std::clamp(number, double(range.minimum), double(range.maximum));
    return std::to_string(std::lround(inRange));
}

} // namespace zembra::window
