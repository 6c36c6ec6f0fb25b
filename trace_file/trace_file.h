#pragma once

#include "trace_file/descriptor_output.h"

#include <mutex>
#include <string>
#include <string_view>

namespace zembra::trace_file {

// A trace of calls, written as it happens. Each line is written whole, with its line end, by one
// unbuffered write, so what was written survives a crash, a hang or an exit of the process right
// after it, and lines of other threads, or of other processes appending to the same file (the
// simulator's and the tracer's too), never come within it. A file whose last line was left
// unfinished, by a write that failed or a process killed while writing, gets no line end, which
// would make the cut line look whole: the first line written after it is glued to it and begins
// with "@" (trace_line/call_origin.h), unless it begins so already or is a session line, so that
// a reader finds the cut line and the whole one after it. A file seen within another writer's
// line costs nothing: no blank line is made, the mark only begins the next line.
//
// A trace never stops the program: opening never waits (a FIFO without a reader is refused), a
// reader that goes away is no signal, and a failed open or write is said once on the problems
// descriptor with the reason, after which nothing more is traced. Only a pipe or socket gets the
// guard against SIGPIPE, so on POSIX a regular file's line costs one system call.
class TraceFile {
public:
    // No trace.
    TraceFile() = default;

    // Appends to the file at path; a null or empty path means no trace. A file that can't be
    // opened is reported on problems as
    //   "OWNER: cannot open the trace file PATH: REASON; UNOPENED"
    // where owner names the library ("zembra simulator") and unopened says what happens instead.
    TraceFile(const char* path, std::string owner, std::string_view unopened,
              Descriptor problems = standardError());

    // Traces to a descriptor that is already open and stays open afterwards (standard error);
    // name is how reports refer to it.
    static TraceFile onOpenDescriptor(Descriptor descriptor, std::string name, std::string owner,
                                      Descriptor problems = standardError());

    ~TraceFile();
    TraceFile(TraceFile&& other) noexcept;
    TraceFile& operator=(TraceFile&& other) noexcept;

    // False when there is no trace, it could not be opened, or a write failed.
    bool isTracing() const;

    // Writes line and a line end; the first failure is reported as
    //   "OWNER: cannot write the trace to NAME: REASON; tracing stops"
    // and ends the trace.
    void writeLine(std::string_view line);

private:
    // Writes text, which ends in a line end, while mutex_ is held.
    void writeLocked(const std::string& text);
    void report(const std::string& line) const;
    void swap(TraceFile& other) noexcept;

    std::string owner_;
    std::string name_; // the path, or what stands for the descriptor
    Descriptor descriptor_ = noDescriptor;
    bool ownsDescriptor_ = false;
    bool guardWrites_ = true;
    bool markFirstLine_ = false; // the file ended within a line when it was opened
    Descriptor problems_ = noDescriptor;
    mutable std::mutex mutex_;
};

// Writes line and a line end to problems (by default standard error) the careful way a trace is
// written, as standard error may be a reader that went away too; a failure is ignored, as there
// is nowhere left to say it. A line end or control character within line, as a path or value
// from outside may hold, is escaped so that the report stays one line.
void reportProblem(const std::string& line, Descriptor problems = standardError());

} // namespace zembra::trace_file
