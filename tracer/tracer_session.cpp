#include "tracer/tracer_session.h"

#include "tracer/target_binding.h"
#include "tracer/this_session.h"
#include "tracer/trace_output.h"

#include <utility>

namespace zembra::tracer {

namespace {

std::unique_ptr<device::LibraryBinding> boundTarget(const char* path,
                                                    std::int32_t(ZEMBRA_CALL* own)(std::int32_t),
                                                    trace_file::Descriptor problems) {
    TargetBinding target = bindTarget(path, own);
    if (!target.binding)
        trace_file::reportProblem("zembra tracer: " + target.problem + "; calls are not forwarded",
                                  problems);
    return std::move(target.binding);
}

} // namespace

TracerSession::TracerSession(const char* targetPath, const char* traceFilePath,
                             std::int32_t(ZEMBRA_CALL* ownQOpenZembra)(std::int32_t),
                             trace_file::Descriptor problems)
    : trace_(traceOutput(traceFilePath, problems)),
      target_(boundTarget(targetPath, ownQOpenZembra, problems)),
      calls_(trace_, target_.get(), thisSession()) {}

} // namespace zembra::tracer
