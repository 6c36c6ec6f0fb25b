// The tracer's exports: the thirteen entry points with C linkage, each handed to the one tracer
// session, which is set up from the environment.

#include "device/calling_convention.h"
#include "device/entry_point_export.h"
#include "device/entry_points.h"
#include "tracer/tracer_session.h"
#include "tracer/tracer_settings.h"

#include <cstdlib>
#include <memory>

#define ZEMBRA_DECLARE_EXPORT(name, parameters, arguments)                                         \
    extern "C" ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL name parameters;
ZEMBRA_ENTRY_POINTS(ZEMBRA_DECLARE_EXPORT)
#undef ZEMBRA_DECLARE_EXPORT

namespace {

using zembra::tracer::TracerSession;

TracerSession* sessionFromEnvironment() {
    using namespace zembra::tracer;
    return new TracerSession(std::getenv(targetVariable), std::getenv(traceFileVariable),
                             &QOpenZembra);
}

#ifdef _WIN32
// A DLL's static objects are made and destroyed while the loader holds its lock, where loading
// or unloading another DLL may deadlock: so the target is bound at the first call, and kept
// until the process ends.
TracerSession* made = nullptr;
TracerSession& tracer() {
    static TracerSession* const session = made = sessionFromEnvironment();
    return *session;
}

// Run as the DLL is unloaded or the process ends, an exit inside a call too: the trace is told
// of a call that did not return, which touches no other DLL.
struct TraceFinisher {
    ~TraceFinisher() {
        if (made)
            made->calls().finishTrace();
    }
} finisher;
#else
// Bound when the tracer is loaded and released when it is unloaded, as the target would be
// without the tracer.
const std::unique_ptr<TracerSession> session(sessionFromEnvironment());
TracerSession& tracer() {
    return *session;
}
#endif

} // namespace

#define ZEMBRA_DEFINE_EXPORT(name, parameters, arguments)                                          \
    extern "C" std::int32_t ZEMBRA_CALL name parameters {                                          \
        return tracer().calls().name arguments;                                                    \
    }
ZEMBRA_ENTRY_POINTS(ZEMBRA_DEFINE_EXPORT)
#undef ZEMBRA_DEFINE_EXPORT
