#include "replay/recorded_calls.h"

#include "trace_line/entry_point.h"

#include <cstdint>

namespace zembra::replay {

namespace {

using trace_line::integerArgumentCount;

// The second word of a call: its entry point, and which parts follow.
constexpr std::uint32_t entryPointBits = 0xFF;
constexpr int unfinishedShift = 8; // two bits: Unfinished
constexpr std::uint32_t hasAnswer = 1u << 10;
constexpr std::uint32_t hasValue = 1u << 11;
constexpr std::uint32_t hasCount = 1u << 12;
constexpr std::uint32_t hasStart = 1u << 13;  // a word follows: the start, from the last start
constexpr std::uint32_t wideStart = 1u << 14; // two words follow: the start itself
constexpr std::uint32_t wideLine = 1u << 15;  // a word follows: the line itself
constexpr std::uint32_t none = 0;
// The rest of the word: the line, counted from the last call's line, when it fits.
constexpr int lineShift = 16;
constexpr std::int32_t nearestLine = -32768;
constexpr std::int32_t farthestLine = 32767;

bool fitsWord(std::int64_t value) {
    return value >= INT32_MIN && value <= INT32_MAX;
}

} // namespace

void RecordedCalls::add(const RecordedCall& call) {
    std::uint32_t head = std::uint32_t(call.entryPoint) | std::uint32_t(call.unfinished)
                                                              << unfinishedShift;
    const CallAnswer* answer = call.expected ? &*call.expected : nullptr;
    if (answer)
        head |= hasAnswer | (answer->value ? hasValue : none) | (answer->count ? hasCount : none);
    const std::int64_t lineStep = std::int64_t(call.line) - lastLine_;
    const bool nearLine = lineStep >= nearestLine && lineStep <= farthestLine;
    head |= nearLine ? std::uint32_t(lineStep) << lineShift : wideLine;
    const std::int64_t startStep = call.startMicroseconds.value_or(0) - lastStart_;
    if (call.startMicroseconds)
        head |= fitsWord(startStep) ? hasStart : hasStart | wideStart;
    words_.push_back(std::int32_t(head));
    if (!nearLine)
        words_.push_back(call.line);
    if (call.startMicroseconds) {
        if (fitsWord(startStep)) {
            words_.push_back(std::int32_t(startStep));
        } else {
            words_.push_back(std::int32_t(std::uint32_t(std::uint64_t(*call.startMicroseconds))));
            words_.push_back(
                std::int32_t(std::uint32_t(std::uint64_t(*call.startMicroseconds) >> 32)));
        }
        lastStart_ = *call.startMicroseconds;
    }
    lastLine_ = call.line;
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
    const auto head = std::uint32_t(words_[next_++]);
    if (head & wideLine)
        call.line = words_[next_++];
    else
        call.line = int(lastLine_ + std::int16_t(std::uint16_t(head >> lineShift)));
    lastLine_ = call.line;
    call.startMicroseconds.reset();
    if (head & wideStart) {
        const auto low = std::uint64_t(std::uint32_t(words_[next_++]));
        const auto high = std::uint64_t(std::uint32_t(words_[next_++]));
        call.startMicroseconds = std::int64_t(low | high << 32);
    } else if (head & hasStart) {
        call.startMicroseconds = lastStart_ + words_[next_++];
    }
    if (call.startMicroseconds)
        lastStart_ = *call.startMicroseconds;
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
