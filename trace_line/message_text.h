#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zembra::trace_line {

// Text from the input or the command line, made fit to be shown in a message on a terminal.
// A control byte (C0, DEL, or a C1 control in UTF-8) and a byte that is not part of valid UTF-8
// are written as C escapes ("\x1B", "\r", "\x00"), so nothing the input holds reaches the
// terminal raw; valid UTF-8 otherwise stays as it is.

// The most bytes of a word of the input that a message shows; a longer word is cut after these
// and its length given: "AAAA"... (10485760 bytes).
inline constexpr std::size_t shownWordBytes = 100;

// The most bytes of a path that a message shows.
inline constexpr std::size_t shownPathBytes = 4096;

// A word of the input in double quotes, escaped ("\"" and "\\" too), and cut past
// shownWordBytes.
std::string quotedInput(std::string_view word);

// A path, escaped (a "\" of a Windows path kept as it is) and cut past shownPathBytes.
std::string shownPath(std::string_view path);

} // namespace zembra::trace_line
