#include "tracer/tracer_session.h"

#include "device/process_end_stop.h"
#include "text/one_line_text.h"
#include "tracer/target_binding.h"
#include "tracer/this_session.h"
#include "tracer/trace_output.h"

#include <utility>

namespace zembra::tracer {

namespace {

std::unique_ptr<device::LibraryBinding>
boundTarget(const char* path, std::int32_t(ZEMBRA_CALL* own)(std::int32_t), std::string& problem) {
    TargetBinding target = bindTarget(path, own);
    if (!target.binding)
        problem =
            text::oneLineText("zembra tracer: " + target.problem + "; calls are not forwarded");
    return std::move(target.binding);
}

// The session that traces the target's attempts to end the process.
TracingProgrammer* watching = nullptr;

void traceProcessEnd(const std::string& attempt) {
    if (watching)
        watching->endAttempted(attempt);
}

} // namespace

TracerSession::TracerSession(const char* targetPath, const char* traceFilePath,
                             std::int32_t(ZEMBRA_CALL* ownQOpenZembra)(std::int32_t),
                             trace_file::Descriptor problems)
    : trace_(traceOutput(traceFilePath, problems)),
      target_(boundTarget(targetPath, ownQOpenZembra, problem_)),
      calls_(trace_, target_.get(), thisSession()) {
    watching = &calls_;
    device::watchProcessEnds(traceProcessEnd);
}

TracerSession::~TracerSession() {
    if (watching == &calls_) {
        watching = nullptr;
        device::watchProcessEnds(nullptr);
    }
}

} // namespace zembra::tracer
