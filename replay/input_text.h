#pragma once

#include "replay/session_reader.h"

#include <string>

namespace zembra::replay {

// Hands the file at path, or standard input for "-", to reader piece by piece, until its end or
// until reader refuses it. Returns why the input can't be read, or an empty text.
std::string readInput(const std::string& path, SessionReader& reader);

} // namespace zembra::replay
