#pragma once

#include <exception>
#include <string>

namespace zembra::window {

// The text an error box shows for an error's message: a period is appended unless the message is
// empty or already ends in a character whose code is at most that of "." (control characters,
// the blank and the signs "!" to ".").
std::string errorBoxText(const std::string& message);

// The message of an error: what() of a std::exception, empty for anything else thrown.
std::string errorMessage(const std::exception_ptr& error);

} // namespace zembra::window
