#pragma once

#include <string>

namespace zembra::text {

// Windows' own text for a system error code, without the line end and final period it comes
// with; empty when the system has none.
std::string systemErrorText(unsigned long code);

} // namespace zembra::text
