#pragma once

#include "trace_line/session_line.h"

#include <cstdint>

namespace zembra::tracer {

// The session beginning now in this process: the time, the process's id and the program's file
// name, as its session line gives them.
trace_line::SessionStart thisSession();

// This process's id, as the lines of its calls give it.
std::uint32_t thisProcess();

} // namespace zembra::tracer
