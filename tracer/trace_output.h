#pragma once

#include "trace_file/trace_file.h"

namespace zembra::tracer {

// Where the tracer's lines go: appended to the file at path (ZEMBRA_TRACE_FILE), or standard
// error when path is null or empty, or when the file can't be opened (said once on problems).
trace_file::TraceFile traceOutput(const char* path,
                                  trace_file::Descriptor problems = trace_file::standardError());

} // namespace zembra::tracer
