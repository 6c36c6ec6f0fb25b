// The tracer's exports: the thirteen entry points with C linkage, each handed to the one tracer
// session, which is set up from the environment.

#include "device/calling_convention.h"
#include "device/entry_point_export.h"
#include "device/entry_points.h"
#include "tracer/default_target.h"
#include "tracer/tracer_session.h"
#include "tracer/tracer_settings.h"
#include "tracer/unforwarded_call.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#define ZEMBRA_DECLARE_EXPORT(name, parameters, arguments)                                         \
    extern "C" ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL name parameters;
ZEMBRA_ENTRY_POINTS(ZEMBRA_DECLARE_EXPORT)
#undef ZEMBRA_DECLARE_EXPORT

namespace {

using zembra::tracer::TracerSession;

bool isSet(const char* value) {
    return value && *value;
}

// With nothing set, as in a traced session started in one step, the trace goes to the file beside
// the tracer; whoever names the target keeps standard error as the trace's default.
TracerSession* sessionFromEnvironment() {
    using namespace zembra::tracer;
    const char* target = std::getenv(targetVariable);
    const char* traceFile = std::getenv(traceFileVariable);
    std::string besideTracer;
    if (!isSet(target) && !isSet(traceFile)) {
        const void* tracer = nullptr;
        std::int32_t(ZEMBRA_CALL* const open)(std::int32_t) = &QOpenZembra;
        std::memcpy(&tracer, &open, sizeof tracer);
        besideTracer = defaultTraceFile(moduleFileOf(tracer));
        traceFile = besideTracer.c_str();
    }
    return new TracerSession(target, traceFile, &QOpenZembra);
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

// A call that can't be forwarded is traced as such, then fails (unforwarded_call.h).
#define ZEMBRA_DEFINE_EXPORT(name, parameters, arguments)                                          \
    extern "C" std::int32_t ZEMBRA_CALL name parameters {                                          \
        TracerSession& session = tracer();                                                         \
        const std::int32_t result = session.calls().name arguments;                                \
        if (!session.isForwarding())                                                               \
            zembra::tracer::failUnforwardedCall(session.problem());                                \
        return result;                                                                             \
    }
ZEMBRA_ENTRY_POINTS(ZEMBRA_DEFINE_EXPORT)
#undef ZEMBRA_DEFINE_EXPORT
