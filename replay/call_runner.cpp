#include "replay/call_runner.h"

#include "device/guarded_list.h"
#include "replay/list_overrun.h"
#include "trace_line/entry_point.h"
#include "trace_line/received_storage.h"
#include "trace_line/timed_call.h"

#include <stdexcept>
#include <type_traits>
#include <utility>

namespace zembra::replay {

namespace {

using trace_line::largestCapacity;
using trace_line::timed;

// An entry point that takes integers only and stores nothing.
template <typename... Integers, std::size_t... Index>
CallOutcome runIntegers(device::Programmer& programmer, const char* name,
                        std::int32_t (device::Programmer::*method)(Integers...),
                        const std::vector<std::int32_t>& arguments, std::index_sequence<Index...>) {
    // Integers can be deduced as pointer types too, so a new signature without an overload of its
    // own stops the build here with a readable message.
    static_assert((std::is_same_v<Integers, std::int32_t> && ...),
                  "an entry point that stores through a pointer needs its own run");
    // The unpacking below indexes the vector without a range check, so a wrong count has to be
    // refused first.
    if (arguments.size() != sizeof...(Integers))
        throw std::logic_error(std::string(name) + ": wrong number of arguments");
    CallOutcome outcome;
    // Index runs along with the parameters: for two integers it is 0, 1 and the call becomes
    // method(arguments[0], arguments[1]).
    const auto [result, microseconds] =
        timed([&] { return (programmer.*method)(arguments[Index]...); });
    outcome.answer.result = result;
    outcome.microseconds = microseconds;
    return outcome;
}

// Supplies the index sequence that lets runIntegers unpack the vector. The two pointer signatures
// match this template as well, but overload resolution prefers the plain functions below.
template <typename... Integers>
CallOutcome run(device::Programmer& programmer, const char* name,
                std::int32_t (device::Programmer::*method)(Integers...),
                const std::vector<std::int32_t>& arguments) {
    return runIntegers(programmer, name, method, arguments, std::index_sequence_for<Integers...>());
}

// AGet and AGetProgList store into the tracer's receiving storage, so that the replay tells what
// was stored exactly as the tracer does. Nothing is handed on: the replay's own storage is there
// only so that the library is given somewhere to store, not null.
CallOutcome run(device::Programmer& programmer, const char*,
                std::int32_t (device::Programmer::*method)(std::int32_t*),
                const std::vector<std::int32_t>&) {
    std::int32_t value = 0;
    trace_line::ReceivedValue received(&value);
    CallOutcome outcome;
    const auto [result, microseconds] =
        timed([&] { return (programmer.*method)(received.forTarget()); });
    outcome.answer.result = result;
    outcome.answer.value = received.stored();
    outcome.microseconds = microseconds;
    return outcome;
}

CallOutcome run(device::Programmer& programmer, const char* name,
                std::int32_t (device::Programmer::*method)(std::uint32_t*, std::int32_t,
                                                           std::int32_t*),
                const std::vector<std::int32_t>& arguments) {
    if (arguments.size() != 1 || arguments.front() < 0 || arguments.front() > largestCapacity)
        throw std::logic_error(std::string(name) + ": a capacity the reading refuses");
    const std::int32_t capacity = arguments.front();
    std::vector<std::uint32_t> list(std::size_t(capacity) + 1); // never empty, so never null
    std::int32_t count = 0;
    trace_line::ReceivedList received(list.data(), capacity, &count);

    CallOutcome outcome;
    const auto [result, microseconds] = timed([&] {
        return (programmer.*method)(received.listForTarget(), capacity, received.countForTarget());
    });
    if (const int past = received.overrun())
        throw ListOverrun(device::overrunMessage(name, past, capacity));
    outcome.answer.result = result;
    outcome.answer.count = received.storedCount();
    outcome.answer.entries = received.heldEntries();
    outcome.microseconds = microseconds;
    return outcome;
}

} // namespace

// For AGet the macro produces "case AGetCall" and passes the name "AGet" with
// &device::Programmer::AGet. A new entry in the table gets its case by itself, but its signature
// must fit one of the run overloads.
CallOutcome runCall(device::Programmer& programmer, const RecordedCall& call) {
    switch (call.entryPoint) {
#define ZEMBRA_RUN(entryPoint, parameters, argumentList)                                           \
    case entryPoint##Call:                                                                         \
        return run(programmer, #entryPoint, &device::Programmer::entryPoint, call.arguments);
        ZEMBRA_ENTRY_POINTS(ZEMBRA_RUN)
#undef ZEMBRA_RUN
    }
    // Reached only when the enum holds a number that matches no case.
    throw std::logic_error("not an entry point: " + std::to_string(int(call.entryPoint)));
}

} // namespace zembra::replay
