#include "tracer/tracer_session.h"

#include "text/one_line_text.h"
#include "tracer/target_binding.h"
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

} // namespace

TracerSession::TracerSession(const char* targetPath, const char* traceFilePath,
                             std::int32_t(ZEMBRA_CALL* ownQOpenZembra)(std::int32_t),
                             trace_file::Descriptor problems)
    : trace_(traceOutput(traceFilePath, problems)),
      target_(boundTarget(targetPath, ownQOpenZembra, problem_)), calls_(trace_, target_.get()) {}

} // namespace zembra::tracer
