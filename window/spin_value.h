#pragma once

#include "window/spin_range.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zembra::window {

// The spin edit's text read as a signed 32-bit whole number, without clamping: leading blanks and
// one sign are allowed, and a "$", "x" or "0x" prefix (either case) introduces 1 to 8 hexadecimal
// digits, read as an unsigned 32-bit pattern. Any other text, including a number that doesn't fit
// in 32 bits, is no number.
std::optional<std::int32_t> spinNumber(const std::string& text);

// The spin edit's value as the commands read it: its text's number, the range's minimum when the
// text is no number.
std::int32_t spinValue(const std::string& text, const SpinRange& range);

} // namespace zembra::window
