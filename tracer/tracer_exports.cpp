// The tracer's exports: the thirteen entry points with C linkage, each forwarded once to the
// target library, with its arguments and result unchanged, and written to the trace.

#include "call_trace.h"
#include "calling_convention.h"
#include "entry_point_export.h"
#include "entry_points.h"
#include "library_binding.h"
#include "received_storage.h"
#include "target_binding.h"
#include "trace_output.h"
#include "tracer_settings.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#define ZEMBRA_DECLARE_EXPORT(name, parameters, arguments)                                         \
    extern "C" ZEMBRA_EXPORT std::int32_t ZEMBRA_CALL name parameters;
ZEMBRA_ENTRY_POINTS(ZEMBRA_DECLARE_EXPORT)
#undef ZEMBRA_DECLARE_EXPORT

namespace {

using namespace zembra::tracer;

std::unique_ptr<zembra::LibraryBinding> boundTarget() {
    TargetBinding target = bindTarget(std::getenv(targetVariable), &QOpenZembra);
    if (!target.binding)
        std::fprintf(stderr, "zembra tracer: %s; calls are not forwarded\n",
                     target.problem.c_str());
    return std::move(target.binding);
}

struct Tracer {
    TraceOutput trace{std::getenv(traceFileVariable), stderr};
    std::unique_ptr<zembra::LibraryBinding> target = boundTarget(); // null: nothing is forwarded
};

#ifdef _WIN32
// A DLL's static objects are made and destroyed while the loader holds its lock, where loading
// or unloading another DLL may deadlock: so the target is bound at the first call, and kept
// until the process ends.
Tracer& tracer() {
    static Tracer* const instance = new Tracer;
    return *instance;
}
#else
// Bound when the tracer is loaded and released when it is unloaded, as the target would be
// without the tracer.
Tracer instance;
Tracer& tracer() {
    return instance;
}
#endif

struct Forwarded {
    std::int32_t result;
    std::string stored; // what the call stored, as the trace shows it
    std::int64_t microseconds;
};

// The call's result and how long it took.
template <typename Call> std::pair<std::int32_t, std::int64_t> timed(Call call) {
    const auto start = std::chrono::steady_clock::now();
    const std::int32_t result = call();
    const auto duration = std::chrono::steady_clock::now() - start;
    return {result, std::chrono::duration_cast<std::chrono::microseconds>(duration).count()};
}

// The entry points that take integers only store nothing.
template <typename Call, typename... Integers> Forwarded forward(Call call, Integers... integers) {
    static_assert((std::is_same_v<Integers, std::int32_t> && ...),
                  "an entry point that stores through a pointer needs its own forward");
    const auto [result, microseconds] = timed([&] { return call(integers...); });
    return {result, std::string(), microseconds};
}

template <typename Call> Forwarded forward(Call call, std::int32_t* value) {
    ReceivedValue received(value);
    const auto [result, microseconds] = timed([&] { return call(received.forTarget()); });
    received.handOn();
    return {result, valueText(received.stored()), microseconds};
}

template <typename Call>
Forwarded forward(Call call, std::uint32_t* list, std::int32_t capacity, std::int32_t* count) {
    ReceivedList received(list, capacity, count);
    const auto [result, microseconds] =
        timed([&] { return call(received.listForTarget(), capacity, received.countForTarget()); });
    if (!received.checked())
        return {result, uncheckedListText, microseconds};
    received.handOn();
    return {result, listText(received.storedCount(), received.heldEntries()), microseconds};
}

// A call of the entry point that method stands for: forwarded when a target is bound, traced.
template <typename Method> auto traced(const char* name, Method method) {
    return [name, method](auto... arguments) -> std::int32_t {
        Tracer& state = tracer();
        const std::string call = zembra::callText(name, arguments...);
        if (!state.target) {
            state.trace.write(notForwardedLine(call));
            return 0;
        }
        zembra::Programmer& target = *state.target;
        const Forwarded forwarded =
            forward([&target, method](auto... passed) { return (target.*method)(passed...); },
                    arguments...);
        state.trace.write(
            forwardedLine(call, forwarded.result, forwarded.stored, forwarded.microseconds));
        return forwarded.result;
    };
}

} // namespace

#define ZEMBRA_DEFINE_EXPORT(name, parameters, arguments)                                          \
    extern "C" std::int32_t ZEMBRA_CALL name parameters {                                          \
        return traced(#name, &zembra::Programmer::name) arguments;                                 \
    }
ZEMBRA_ENTRY_POINTS(ZEMBRA_DEFINE_EXPORT)
#undef ZEMBRA_DEFINE_EXPORT
