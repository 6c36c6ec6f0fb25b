#include "tracer/tracing_programmer.h"

#include "device/call_text.h"
#include "trace_line/line_text.h"
#include "trace_line/received_storage.h"
#include "trace_line/timed_call.h"

#include <algorithm>
#include <string>
#include <type_traits>

namespace zembra::tracer {

namespace {

using namespace trace_line;

struct Forwarded {
    std::int32_t result;
    std::string stored; // what the call stored, as the trace shows it
    std::int64_t microseconds;
};

// The entry points that take integers only store nothing.
template <typename Call, typename... Integers> Forwarded forward(Call call, Integers... integers) {
    // Without this check a new pointer signature could match this overload, and the program's
    // pointer would go straight to the target with nothing traced as stored.
    static_assert((std::is_same_v<Integers, std::int32_t> && ...),
                  "an entry point that stores through a pointer needs its own forward");
    const auto [result, microseconds] = timed([&] { return call(integers...); });
    return {result, std::string(), microseconds};
}

template <typename Call> Forwarded forward(Call call, std::int32_t* value) {
    ReceivedValue received(value);
    const auto [result, microseconds] = timed([&] { return call(received.forTarget()); });
    // Reached only when the call returns; if it throws, the program's value is left as it was.
    received.handOn();
    return {result, valueText(received.stored()), microseconds};
}

template <typename Call>
Forwarded forward(Call call, std::uint32_t* list, std::int32_t capacity, std::int32_t* count) {
    ReceivedList received(list, capacity, count);
    const auto [result, microseconds] =
        timed([&] { return call(received.listForTarget(), capacity, received.countForTarget()); });
    if (!received.checked())
        return {result, std::string(uncheckedListText), microseconds};
    received.handOn();
    return {result, listText(received.storedCount(), received.heldEntries(), received.overrun()),
            microseconds};
}

} // namespace

TracingProgrammer::TracingProgrammer(trace_file::TraceFile& trace, device::Programmer* target,
                                     const trace_line::SessionStart& session)
    : trace_(trace), target_(target), process_(session.process),
      began_(std::chrono::steady_clock::now()) {
    trace_.writeLine(trace_line::sessionLine(session));
}

TracingProgrammer::~TracingProgrammer() {
    finishTrace();
}

void TracingProgrammer::finishTrace() {
    const std::lock_guard lock(runningMutex_);
    for (const Running& left : running_)
        trace_.writeLine(left.head + std::string(unreturnedEnding));
    running_.clear();
}

void TracingProgrammer::endAttempted(const std::string& attempt) {
    const std::thread::id thread = std::this_thread::get_id();
    const std::lock_guard lock(runningMutex_);
    const auto ended =
        std::find_if(running_.begin(), running_.end(),
                     [thread](const Running& running) { return running.thread == thread; });
    if (ended == running_.end())
        return;
    trace_.writeLine(ended->head + std::string(endAttemptStart) + attempt + ')');
    running_.erase(ended);
}

std::string TracingProgrammer::start(const std::string& call, bool running) {
    const std::thread::id thread = std::this_thread::get_id();
    const auto startedAt = std::chrono::steady_clock::now();
    const std::lock_guard lock(runningMutex_);
    CallOrigin origin;
    origin.process = process_;
    origin.number = ++calls_;
    origin.startMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(startedAt - began_).count();
    const auto known = std::find(threads_.begin(), threads_.end(), thread);
    origin.thread = std::uint32_t(known - threads_.begin()) + 1;
    if (known == threads_.end())
        threads_.push_back(thread);
    std::string head;
    head.reserve(32 + call.size() + startedEnding.size());
    TextOut out(head);
    writeOrigin(out, origin);
    out << std::string_view(call);
    if (!running)
        return head;
    const auto left =
        std::find_if(running_.begin(), running_.end(),
                     [thread](const Running& running) { return running.thread == thread; });
    if (left != running_.end()) {
        trace_.writeLine(left->head + std::string(unreturnedEnding));
        running_.erase(left);
    }
    trace_.writeLine(head + std::string(startedEnding));
    running_.push_back({thread, std::move(head)});
    return {};
}

void TracingProgrammer::finish(const std::string& line) {
    const std::lock_guard lock(runningMutex_);
    trace_.writeLine(line);
}

void TracingProgrammer::finishForwarded(std::int32_t result, const std::string& stored,
                                        std::int64_t microseconds) {
    const std::thread::id thread = std::this_thread::get_id();
    const std::lock_guard lock(runningMutex_);
    const auto ended =
        std::find_if(running_.begin(), running_.end(),
                     [thread](const Running& running) { return running.thread == thread; });
    if (ended == running_.end())
        return;
    trace_.writeLine(forwardedLine(ended->head, result, stored, microseconds));
    running_.erase(ended);
}

// A call of the entry point that method stands for, with the arguments it is given. Nothing this
// frame holds owns memory while the target runs: a fault or an attempt to end the process inside
// it jumps back to the program's guard, past this frame, and what is running is kept in running_.
template <typename Method> auto TracingProgrammer::traced(const char* name, Method method) {
    return [this, name, method](auto... arguments) -> std::int32_t {
        if (!target_) {
            finish(start(device::callText(name, arguments...), false) +
                   std::string(notForwardedEnding));
            return 0;
        }
        start(device::callText(name, arguments...), true);
        device::Programmer& target = *target_;
        const Forwarded forwarded =
            forward([&target, method](auto... passed) { return (target.*method)(passed...); },
                    arguments...);
        finishForwarded(forwarded.result, forwarded.stored, forwarded.microseconds);
        return forwarded.result;
    };
}

#define ZEMBRA_DEFINE_TRACED(name, parameters, arguments)                                          \
    std::int32_t TracingProgrammer::name parameters {                                              \
        return traced(#name, &device::Programmer::name) arguments;                                 \
    }
ZEMBRA_ENTRY_POINTS(ZEMBRA_DEFINE_TRACED)
#undef ZEMBRA_DEFINE_TRACED

} // namespace zembra::tracer
