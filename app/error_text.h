#pragma once

#include <string>

namespace zembra {

// The text an error box shows for an error's message: a period is appended unless the message is
// empty or already ends in a character whose code is at most that of "." (control characters,
// the blank and the signs "!" to ".").
std::string errorBoxText(const std::string& message);

} // namespace zembra
