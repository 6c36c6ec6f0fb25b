#pragma once

#include <cstdio>
#include <string>

namespace zembra::tracer {

// Where the trace goes: one line per call, each written whole and flushed at once, so the trace
// is complete even when the program crashes and lines of concurrent calls never interleave.
class TraceOutput {
public:
    // Appends to the file at path. A null or empty path, or a file that cannot be opened (said
    // once on standardError), means standardError.
    TraceOutput(const char* path, std::FILE* standardError);
    ~TraceOutput();

    TraceOutput(const TraceOutput&) = delete;
    TraceOutput& operator=(const TraceOutput&) = delete;

    void write(const std::string& line);

private:
    std::FILE* file_;
    bool ownsFile_ = false;
};

} // namespace zembra::tracer
