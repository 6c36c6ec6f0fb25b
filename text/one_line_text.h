#pragma once

#include <string>
#include <string_view>

namespace zembra::text {

// Text from outside (a setting's value, a path) made fit for one line of a message: a line end or
// other control character is written as a C escape ("\n", "\x1B"). Everything else is kept, so
// a Windows path still reads as one.
std::string oneLineText(std::string_view text);

} // namespace zembra::text
