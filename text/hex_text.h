#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Hexadecimal text, as every readout and trace writes it and every setting reads it.
namespace zembra::text {

// The value as unsigned 32-bit, uppercase hexadecimal digits, no prefix, padded on the left with
// "0" to minWidth and using more digits when the value needs them (at most 8).
std::string hexText(std::uint32_t value, int minWidth);

// The value of one hexadecimal digit ("0" to "9", "a" to "f", "A" to "F"), none for anything else.
std::optional<int> hexDigitValue(char c);

} // namespace zembra::text
