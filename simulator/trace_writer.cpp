/*
 * Holds one append-mode file handle for the writer's lifetime; a failed open leaves it null, and
 * record() tests for that, so write() can count on an open file.
 */
#include "trace_writer.h"

#include <cerrno>
#include <cstring>

namespace zembra::simulator {

TraceWriter::TraceWriter(const char* path, std::FILE* problems) {
    if (!path || !*path)
        return;
    file_ = std::fopen(path, "a");
    if (!file_)
        std::fprintf(problems, "zembra simulator: cannot open the trace file %s: %s\n", path,
                     std::strerror(errno));
}

TraceWriter::~TraceWriter() {
    if (file_)
        std::fclose(file_);
}

void TraceWriter::write(const std::string& line) {
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

} // namespace zembra::simulator
