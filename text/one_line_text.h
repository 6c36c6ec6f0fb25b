#pragma once

#include <string>
#include <string_view>

namespace zembra::text {

// Text from outside (a setting's value, a path) made fit to quote within one line of a message:
// a line end or other control character is written as a C escape ("\n", "\x1B"), and so are a
// backslash and a double quote, so the line can't be broken or its quotes closed early.
std::string oneLineText(std::string_view text);

} // namespace zembra::text
