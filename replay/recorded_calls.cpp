#include "replay/recorded_calls.h"

#include "trace_line/entry_point.h"

namespace zembra::replay {

namespace {

using trace_line::integerArgumentCount;

// The second word of a call: its entry point, and which parts follow.
constexpr std::uint32_t entryPointBits = 0xFF;
constexpr int unfinishedShift = 8; // two bits: Unfinished
constexpr std::uint32_t hasAnswer = 1u << 10;
constexpr std::uint32_t hasValue = 1u << 11;
constexpr std::uint32_t hasCount = 1u << 12;
constexpr std::uint32_t none = 0;

} // namespace

void RecordedCalls::add(const RecordedCall& call) {
    std::uint32_t head = std::uint32_t(call.entryPoint) | std::uint32_t(call.unfinished)
                                                              << unfinishedShift;
    const CallAnswer* answer = call.expected ? &*call.expected : nullptr;
    if (answer)
        head |= hasAnswer | (answer->value ? hasValue : none) | (answer->count ? hasCount : none);
    words_.push_back(call.line);
    words_.push_back(std::int32_t(head));
    for (const std::int32_t argument : call.arguments)
        words_.push_back(argument);
    if (answer) {
        words_.push_back(answer->result);
        if (answer->value)
            words_.push_back(*answer->value);
        if (answer->count)
            words_.push_back(*answer->count);
        if (call.entryPoint == AGetProgListCall) {
            words_.push_back(std::int32_t(answer->entries.size()));
            words_.push_back(answer->overrun);
            std::uint32_t stored = 0; // a bit for each entry stored, 32 to a word
            for (std::size_t i = 0; i < answer->entries.size(); ++i) {
                const auto& entry = answer->entries[i];
                words_.push_back(std::int32_t(entry.value_or(0)));
                if (entry)
                    stored |= 1u << (i % 32);
                if (i % 32 == 31 || i + 1 == answer->entries.size()) {
                    words_.push_back(std::int32_t(stored));
                    stored = 0;
                }
            }
        }
    }
    ++size_;
}

bool RecordedCalls::Reader::next(RecordedCall& call) {
    if (next_ == words_.size())
        return false;
    call.line = words_[next_++];
    const auto head = std::uint32_t(words_[next_++]);
    call.entryPoint = EntryPoint(head & entryPointBits);
    call.unfinished = Unfinished((head >> unfinishedShift) & 3);
    call.arguments.clear();
    for (int i = integerArgumentCount(call.entryPoint); i > 0; --i)
        call.arguments.push_back(words_[next_++]);
    if (!(head & hasAnswer)) {
        call.expected.reset();
        return true;
    }
    if (!call.expected)
        call.expected.emplace();
    CallAnswer& answer = *call.expected;
    answer.result = words_[next_++];
    answer.value.reset();
    answer.count.reset();
    answer.entries.clear();
    answer.overrun = 0;
    if (head & hasValue)
        answer.value = words_[next_++];
    if (head & hasCount)
        answer.count = words_[next_++];
    if (call.entryPoint == AGetProgListCall) {
        const auto entries = std::size_t(words_[next_++]);
        answer.overrun = words_[next_++];
        // Each group of up to 32 entries is followed by its word of bits.
        for (std::size_t first = 0; first < entries; first += 32) {
            const std::size_t group = std::min<std::size_t>(32, entries - first);
            const auto stored = std::uint32_t(words_[next_ + group]);
            for (std::size_t i = 0; i < group; ++i) {
                if (stored >> i & 1)
                    answer.entries.emplace_back(std::uint32_t(words_[next_ + i]));
                else
                    answer.entries.emplace_back();
            }
            next_ += group + 1;
        }
    }
    return true;
}

} // namespace zembra::replay
