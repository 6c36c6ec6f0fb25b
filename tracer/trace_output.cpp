/*
 * Chooses the trace's destination: the file is tried first, and standard error takes over when
 * there is no path or the file is not tracing.
 */
#include "tracer/trace_output.h"

namespace zembra::tracer {

namespace {
constexpr const char* owner = "zembra tracer";
}

trace_file::TraceFile traceOutput(const char* path, trace_file::Descriptor problems) {
    if (path && *path) {
        trace_file::TraceFile file(path, owner, "tracing to standard error", problems);
        if (file.isTracing())
            return file;
    }
    return trace_file::TraceFile::onOpenDescriptor(trace_file::standardError(), "standard error",
                                                   owner, problems);
}

} // namespace zembra::tracer
