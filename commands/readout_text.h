#pragma once

#include <cstdint>
#include <string>

// The texts the two readouts show.
namespace zembra::commands {

// "Returned value: " followed by the value in at least 4 hex digits when one was stored,
// or the prefix alone.
std::string returnedValueText(bool stored, std::int32_t value);

// The count in decimal, then ", " and each entry in at least 6 hex digits, for as many entries
// as the count says but never more than are held.
std::string programmerListText(std::int32_t count, const std::uint32_t* entries, int held);

} // namespace zembra::commands
