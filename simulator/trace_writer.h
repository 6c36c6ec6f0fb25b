#pragma once

#include "call_text.h"

#include <cstdio>
#include <string>

namespace zembra::simulator {

// Appends one line per entry-point call to a file, flushed at once, so the trace is complete
// even when the program using the library crashes.
class TraceWriter {
public:
    // Traces to the file at path; a null or empty path means no trace. A file that cannot be
    // opened is reported on problems, once, and the calls go untraced.
    TraceWriter(const char* path, std::FILE* problems);
    ~TraceWriter();

    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    template <typename... Arguments> void record(const char* name, Arguments... arguments) {
        if (file_)
            write(callText(name, arguments...));
    }

private:
    void write(const std::string& line);

    std::FILE* file_ = nullptr;
};

} // namespace zembra::simulator
