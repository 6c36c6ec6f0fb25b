#pragma once

#include <string>

namespace zembra::window {

// The program's title, shown in its taskbar entry and on its error boxes: the executable's file
// name without folder and without everything from its first ".", every character after the
// first in lower case.
std::string programTitle(const std::string& executablePath);

} // namespace zembra::window
