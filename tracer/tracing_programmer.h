#pragma once

#include "device/programmer.h"
#include "trace_file/trace_file.h"
#include "trace_line/call_origin.h"
#include "trace_line/session_line.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zembra::tracer {

// The thirteen entry points as the tracer answers them: each call is forwarded once to the
// target, with its arguments and result unchanged, and written to the trace. Without a target,
// every call returns 0, stores nothing and is traced as not forwarded.
//
// A line with the call is written before it is forwarded and another once it has returned (see
// trace_line/line_text.h), so a call that faults, hangs, throws or ends the process still leaves
// its name and arguments in the trace. One that was left without returning is said to be so at the
// next call of the same thread, or when this is destroyed (on Windows, by finishTrace()): a call of
// a thread that has one still running is taken for one that was left, as calls come one at a time,
// so a target calling back into the tracer would have its caller's call reported so.
//
// The trace of a session begins with its session line, and each line of a call says whose call
// it is and when it started (trace_line/call_origin.h), so that its two lines are paired
// whatever other threads and processes write between them.
class TracingProgrammer final : public device::Programmer {
public:
    // Both must outlive this; target may be null. Writes the session's line, begun now.
    TracingProgrammer(trace_file::TraceFile& trace, device::Programmer* target,
                      const trace_line::SessionStart& session);
    ~TracingProgrammer() override;

    TracingProgrammer(const TracingProgrammer&) = delete;
    TracingProgrammer& operator=(const TracingProgrammer&) = delete;

    // Writes the line "did not return" for every call still running, as the process ends.
    void finishTrace();

    // Writes, as the last line of this thread's call in progress, that the target tried to end
    // the process, attempt saying how ("exit 3"); nothing when the thread has none.
    void endAttempted(const std::string& attempt);

#define ZEMBRA_DECLARE_OVERRIDE(name, parameters, arguments) std::int32_t name parameters override;
    ZEMBRA_ENTRY_POINTS(ZEMBRA_DECLARE_OVERRIDE)
#undef ZEMBRA_DECLARE_OVERRIDE

private:
    template <typename Method> auto traced(const char* name, Method method);
    // The call's origin and CALL, "@4242 17 +1.250031 QSetPins 85": the start of its lines, given
    // back. With running, notes the call as running on this thread instead, keeping that start,
    // and writes its first line, after the line for the thread's last call if that one was left.
    std::string start(const std::string& call, bool running);
    // Writes line, a call's only line.
    void finish(const std::string& line);
    // Notes this thread's running call as ended and writes its last line, with what it answered.
    void finishForwarded(std::int32_t result, const std::string& stored, std::int64_t microseconds);

    struct Running {
        std::thread::id thread;
        std::string head; // the origin and the call
    };

    trace_file::TraceFile& trace_;
    device::Programmer* target_;
    std::uint32_t process_;
    std::chrono::steady_clock::time_point began_;
    std::mutex runningMutex_;
    std::uint32_t calls_ = 0;              // the number of the last call begun
    std::vector<std::thread::id> threads_; // in the order they first called
    std::vector<Running> running_;         // one at most for each thread
};

} // namespace zembra::tracer
