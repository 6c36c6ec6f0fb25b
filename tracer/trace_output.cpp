#include "trace_output.h"

#include <cerrno>
#include <cstring>

namespace zembra::tracer {

TraceOutput::TraceOutput(const char* path, std::FILE* standardError) : file_(standardError) {
    if (!path || !*path)
        return;
    if (std::FILE* file = std::fopen(path, "a")) {
        file_ = file;
        ownsFile_ = true;
    } else {
        std::fprintf(standardError,
                     "zembra tracer: cannot open the trace file %s: %s; tracing to standard "
                     "error\n",
                     path, std::strerror(errno));
    }
}

TraceOutput::~TraceOutput() {
    if (ownsFile_)
        std::fclose(file_);
}

void TraceOutput::write(const std::string& line) {
    const std::string whole = line + '\n';
    std::fwrite(whole.data(), 1, whole.size(), file_);
    std::fflush(file_);
}

} // namespace zembra::tracer
