/*
 * Answers calls from a recording while they match it and from a model once they don't. A call runs
 * on the model first, then next() compares it with the recorded entry at next_ and hands back
 * either that entry's answer or null, and null means the model's answer stands. The methods that
 * take and return plain integers share integers(), while AGet and AGetProgList, which store
 * through pointers, do the same steps by hand. Once inStep_ turns false nothing sets it again, so
 * one mismatch ends the use of the recording.
 */
#include "simulator/answering_programmer.h"

#include <algorithm>
#include <utility>

namespace zembra::simulator {

using trace_line::CallAnswer;
using trace_line::EntryPoint;

AnsweringProgrammer::AnsweringProgrammer(device::Programmer& model,
                                         std::vector<RecordedAnswer> answers, std::string source,
                                         std::function<void(const std::string&)> problems)
    : model_(model), answers_(std::move(answers)), source_(std::move(source)),
      problems_(std::move(problems)) {}

const CallAnswer* AnsweringProgrammer::next(EntryPoint entryPoint,
                                            const std::vector<std::int32_t>& arguments) {
    // Counted before the early return, so the number said in a problem is the call's place among
    // those made, starting from 1.
    ++calls_;
    if (!inStep_)
        return nullptr;
    const std::string call = callText(entryPoint, arguments);
    // Tested before answers_ is indexed; with an empty recording the very first call ends here.
    if (next_ == answers_.size()) {
        inStep_ = false;
        problems_("zembra simulator: call " + std::to_string(calls_) + ", " + call +
                  ", comes after the last call of " + source_ + "; the model answers from now on");
        return nullptr;
    }
    const RecordedAnswer& recorded = answers_[next_];
    // The arguments are the integers passed in, not pointers: QSetPins 85 against a recorded
    // QSetPins 86 is a mismatch, though the entry point is the same.
    if (recorded.entryPoint != entryPoint || recorded.arguments != arguments) {
        inStep_ = false;
        problems_("zembra simulator: call " + std::to_string(calls_) + ", " + call +
                  ", is not the next call of " + source_ + ", " +
                  callText(recorded.entryPoint, recorded.arguments) + " (line " +
                  std::to_string(recorded.line) + "); the model answers from now on");
        return nullptr;
    }
    // Moves on even when the entry has no answer, so a call that did not return uses up its place
    // and the following call is still compared with the right entry.
    ++next_;
    // Points into answers_, which is not changed after construction, so the pointer stays good
    // while the caller reads it.
    return recorded.answer ? &*recorded.answer : nullptr;
}

// Integers is deduced from the method's signature and from the arguments, so the two must agree
// exactly. With no parameters the list given to next() is empty.
template <typename... Integers>
std::int32_t AnsweringProgrammer::integers(EntryPoint entryPoint,
                                           std::int32_t (device::Programmer::*method)(Integers...),
                                           Integers... arguments) {
    // Run before the recording is consulted and whatever it says, since the model's state has to
    // follow the calls for its later answers to make sense.
    const std::int32_t modelled = (model_.*method)(arguments...);
    const CallAnswer* recorded = next(entryPoint, {arguments...});
    return recorded ? recorded->result : modelled;
}

// In this and the methods like it, the constant and the method pointer must name the same call:
// the first is compared with the recording, the second is run on the model.
std::int32_t AnsweringProgrammer::QOpenZembra(std::int32_t programmer) {
    return integers(trace_line::QOpenZembraCall, &device::Programmer::QOpenZembra, programmer);
}
std::int32_t AnsweringProgrammer::QCloseZembra() {
    return integers(trace_line::QCloseZembraCall, &device::Programmer::QCloseZembra);
}
std::int32_t AnsweringProgrammer::QSetActiveLED(std::int32_t led) {
    return integers(trace_line::QSetActiveLEDCall, &device::Programmer::QSetActiveLED, led);
}
std::int32_t AnsweringProgrammer::QPoweronVdd(std::int32_t level) {
    return integers(trace_line::QPoweronVddCall, &device::Programmer::QPoweronVdd, level);
}
std::int32_t AnsweringProgrammer::QPoweroffVdd() {
    return integers(trace_line::QPoweroffVddCall, &device::Programmer::QPoweroffVdd);
}
std::int32_t AnsweringProgrammer::QSetPins(std::int32_t pinStates) {
    return integers(trace_line::QSetPinsCall, &device::Programmer::QSetPins, pinStates);
}
std::int32_t AnsweringProgrammer::QGetPins() {
    return integers(trace_line::QGetPinsCall, &device::Programmer::QGetPins);
}
std::int32_t AnsweringProgrammer::QShiftByte(std::int32_t data, std::int32_t mode) {
    return integers(trace_line::QShiftByteCall, &device::Programmer::QShiftByte, data, mode);
}
std::int32_t AnsweringProgrammer::QShiftByte_OutIn(std::int32_t data, std::int32_t mode,
                                                   std::int32_t input) {
    return integers(trace_line::QShiftByte_OutInCall, &device::Programmer::QShiftByte_OutIn, data,
                    mode, input);
}
std::int32_t AnsweringProgrammer::QCheckGoButton() {
    return integers(trace_line::QCheckGoButtonCall, &device::Programmer::QCheckGoButton);
}
std::int32_t AnsweringProgrammer::QCheckSupplyVoltage() {
    return integers(trace_line::QCheckSupplyVoltageCall, &device::Programmer::QCheckSupplyVoltage);
}

// The model stores into storage of its own, so that the caller's holds only what the recording
// stored while in step.
std::int32_t AnsweringProgrammer::AGet(std::int32_t* value) {
    std::int32_t modelled = 0;
    // A null from the caller is passed on as null, so that the model sees the same kind of call.
    const std::int32_t result = model_.AGet(value ? &modelled : nullptr);
    const CallAnswer* recorded = next(trace_line::AGetCall, {});
    if (!recorded) {
        // When the model's call gives 0, the caller's value is left as it was.
        if (value && result)
            *value = modelled;
        return result;
    }
    // A recorded answer without a value leaves the caller's storage untouched, even if the model
    // had one to give.
    if (value && recorded->value)
        *value = *recorded->value;
    return recorded->result;
}

std::int32_t AnsweringProgrammer::AGetProgList(std::uint32_t* list, std::int32_t capacity,
                                               std::int32_t* count) {
    // One element more than asked for, so that data() is not null at capacity 0, which the model
    // could take for a missing list. A negative capacity also gets one element and reaches the
    // model unchanged.
    std::vector<std::uint32_t> modelledList(std::size_t(std::max(capacity, 0)) + 1);
    std::int32_t modelledCount = 0;
    const bool hasCount = count != nullptr;
    const std::int32_t result = model_.AGetProgList(list ? modelledList.data() : nullptr, capacity,
                                                    hasCount ? &modelledCount : nullptr);
    const CallAnswer* recorded = next(trace_line::AGetProgListCall, {capacity});
    if (!recorded) {
        // The same condition under which SimulatedProgrammer::AGetProgList stores anything.
        if (hasCount && list && capacity >= 0) {
            *count = modelledCount;
            // The count may exceed what was written: with three programmers attached and a
            // capacity of 2, count becomes 3 and two entries are copied.
            std::copy_n(modelledList.begin(),
                        std::min<std::size_t>(std::size_t(std::max(modelledCount, 0)),
                                              std::size_t(capacity)),
                        list);
        }
        return result;
    }
    if (count && recorded->count)
        *count = *recorded->count;
    // An entry the recording does not hold leaves its slot in the caller's list as it was.
    for (std::size_t i = 0; list && i < recorded->entries.size() && i < std::size_t(capacity); ++i)
        if (recorded->entries[i])
            list[i] = *recorded->entries[i];
    return recorded->result;
}

} // namespace zembra::simulator
