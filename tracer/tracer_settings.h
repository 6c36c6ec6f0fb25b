#pragma once

namespace zembra::tracer {

// The environment variables the tracer reads once: when it is loaded, on Windows at the first call.
inline constexpr const char* targetVariable = "ZEMBRA_TRACE_TARGET";  // full path of the library
inline constexpr const char* traceFileVariable = "ZEMBRA_TRACE_FILE"; // unset: standard error

} // namespace zembra::tracer
