#pragma once

#include "device/calling_convention.h"
#include "device/library_binding.h"
#include "trace_file/trace_file.h"
#include "tracer/tracing_programmer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zembra::tracer {

// The tracer as its exports run it: the trace opened and the target bound from the settings'
// values, and the entry points that trace and forward to it. Where the target can't be bound,
// the calls are not forwarded, and problem() says why in one line, for each call to fail with.
// The last session made is told when the target tries to end the process, and traces it.
class TracerSession {
public:
    // targetPath and traceFilePath are the values of ZEMBRA_TRACE_TARGET and ZEMBRA_TRACE_FILE,
    // null when unset; ownQOpenZembra is the tracer's own export, to refuse a target that leads
    // back to it. problems takes what goes wrong with the trace file.
    TracerSession(const char* targetPath, const char* traceFilePath,
                  std::int32_t(ZEMBRA_CALL* ownQOpenZembra)(std::int32_t),
                  trace_file::Descriptor problems = trace_file::standardError());

    ~TracerSession();

    TracerSession(const TracerSession&) = delete;
    TracerSession& operator=(const TracerSession&) = delete;

    TracingProgrammer& calls() { return calls_; }
    bool isForwarding() const { return target_ != nullptr; }
    // "zembra tracer: <why>; calls are not forwarded" when not forwarding, empty otherwise.
    const std::string& problem() const { return problem_; }

private:
    trace_file::TraceFile trace_;
    std::string problem_;
    std::unique_ptr<device::LibraryBinding> target_; // null: nothing is forwarded
    TracingProgrammer calls_;
};

} // namespace zembra::tracer
