#include "call_runner.h"

#include "call_text.h"
#include "entry_point_signatures.h"
#include "fresh_marker.h"
#include "guarded_list.h"
#include "list_overrun.h"
#include "timed_call.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace zembra::replay {

namespace {

using tracer::timed;

// An entry point that takes integers only and stores nothing.
template <typename... Integers, std::size_t... Index>
CallOutcome runIntegers(Programmer& programmer, const char* name,
                        std::int32_t (Programmer::*method)(Integers...),
                        const std::vector<std::int32_t>& arguments, std::index_sequence<Index...>) {
    static_assert((std::is_same_v<Integers, std::int32_t> && ...),
                  "an entry point that stores through a pointer needs its own run");
    if (arguments.size() != sizeof...(Integers))
        throw std::logic_error(std::string(name) + ": wrong number of arguments");
    CallOutcome outcome;
    outcome.call = callText(name, arguments[Index]...);
    const auto [result, microseconds] =
        timed([&] { return (programmer.*method)(arguments[Index]...); });
    outcome.answer.result = result;
    outcome.microseconds = microseconds;
    return outcome;
}

template <typename... Integers>
CallOutcome run(Programmer& programmer, const char* name,
                std::int32_t (Programmer::*method)(Integers...),
                const std::vector<std::int32_t>& arguments) {
    return runIntegers(programmer, name, method, arguments, std::index_sequence_for<Integers...>());
}

std::int32_t asInt32(std::uint32_t bits) {
    std::int32_t value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

CallOutcome run(Programmer& programmer, const char* name,
                std::int32_t (Programmer::*method)(std::int32_t*),
                const std::vector<std::int32_t>&) {
    const std::int32_t marker = asInt32(freshMarker());
    std::int32_t value = marker;
    CallOutcome outcome;
    outcome.call = callText(name, &value);
    const auto [result, microseconds] = timed([&] { return (programmer.*method)(&value); });
    outcome.answer.result = result;
    if (value != marker)
        outcome.answer.value = value;
    outcome.microseconds = microseconds;
    return outcome;
}

CallOutcome run(Programmer& programmer, const char* name,
                std::int32_t (Programmer::*method)(std::uint32_t*, std::int32_t, std::int32_t*),
                const std::vector<std::int32_t>& arguments) {
    if (arguments.size() != 1 || arguments.front() < 0 || arguments.front() > largestCapacity)
        throw std::logic_error(std::string(name) + ": a capacity the reading refuses");
    const std::int32_t capacity = arguments.front();
    GuardedList list(capacity);
    const std::uint32_t marker = freshMarker();
    std::fill(list.entries(), list.entries() + capacity, marker);
    const std::int32_t countMarker = asInt32(freshMarker());
    std::int32_t count = countMarker;

    CallOutcome outcome;
    outcome.call = callText(name, list.entries(), capacity, &count);
    const auto [result, microseconds] =
        timed([&] { return (programmer.*method)(list.entries(), capacity, &count); });
    if (const int past = list.overrun()) {
        const std::string distance = past == GuardedList::guardEntries
                                         ? "at least " + std::to_string(past)
                                         : std::to_string(past);
        throw ListOverrun(std::string(name) + ": wrote " + distance +
                          " entries past the capacity of " + std::to_string(capacity));
    }
    outcome.answer.result = result;
    if (count != countMarker) {
        outcome.answer.count = count;
        const std::int32_t held = std::clamp(count, 0, capacity);
        for (std::int32_t i = 0; i < held; ++i) {
            const std::uint32_t entry = list.entries()[i];
            outcome.answer.entries.push_back(entry == marker ? std::nullopt : std::optional(entry));
        }
    }
    outcome.microseconds = microseconds;
    return outcome;
}

} // namespace

CallOutcome runCall(Programmer& programmer, const RecordedCall& call) {
#define ZEMBRA_RUN(entryPoint, parameters, argumentList)                                           \
    if (call.name == #entryPoint)                                                                  \
        return run(programmer, #entryPoint, &Programmer::entryPoint, call.arguments);
    ZEMBRA_ENTRY_POINTS(ZEMBRA_RUN)
#undef ZEMBRA_RUN
    throw std::logic_error("not an entry point: " + call.name);
}

} // namespace zembra::replay
