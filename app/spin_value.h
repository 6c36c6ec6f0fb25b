#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zembra {

// The spin edit's text read as a signed 32-bit whole number, without clamping: leading blanks and
// one sign are allowed, and a "$", "x" or "0x" prefix (either case) introduces 1 to 8 hexadecimal
// digits, read as an unsigned 32-bit pattern. Any other text, including a number that doesn't fit
// in 32 bits, is no number.
std::optional<std::int32_t> spinNumber(const std::string& text);

} // namespace zembra
