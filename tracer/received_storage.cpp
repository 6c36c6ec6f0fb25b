#include "received_storage.h"

#include <algorithm>

namespace zembra::tracer {

std::optional<std::int32_t> ReceivedValue::stored() const {
    if (!program_ || received_ == notStoredValue)
        return std::nullopt;
    return received_;
}

void ReceivedValue::handOn() const {
    if (const auto value = stored())
        *program_ = *value;
}

ReceivedList::ReceivedList(std::uint32_t* programList, std::int32_t capacity,
                           std::int32_t* programCount)
    : programList_(programList), capacity_(capacity), programCount_(programCount),
      checked_(capacity <= receivedListLimit) {
    if (checked_)
        receivedList_.assign(std::size_t(std::max(capacity, 1)), notStoredEntry);
}

std::uint32_t* ReceivedList::listForTarget() {
    if (!checked_ || !programList_)
        return programList_;
    return receivedList_.data();
}

std::int32_t* ReceivedList::countForTarget() {
    if (!checked_ || !programCount_)
        return programCount_;
    return &receivedCount_;
}

std::optional<std::int32_t> ReceivedList::storedCount() const {
    if (!checked_ || !programCount_ || receivedCount_ == notStoredValue)
        return std::nullopt;
    return receivedCount_;
}

std::vector<std::optional<std::uint32_t>> ReceivedList::heldEntries() const {
    std::vector<std::optional<std::uint32_t>> held;
    const auto count = storedCount();
    if (!count)
        return held;
    const std::int32_t size = std::clamp(*count, 0, std::max(capacity_, 0));
    for (std::int32_t i = 0; i < size; ++i) {
        const std::uint32_t entry = receivedList_[std::size_t(i)];
        if (programList_ && entry != notStoredEntry)
            held.emplace_back(entry);
        else
            held.emplace_back(std::nullopt);
    }
    return held;
}

void ReceivedList::handOn() const {
    if (const auto count = storedCount())
        *programCount_ = *count;
    if (!checked_ || !programList_)
        return;
    for (std::int32_t i = 0; i < capacity_; ++i)
        if (receivedList_[std::size_t(i)] != notStoredEntry)
            programList_[i] = receivedList_[std::size_t(i)];
}

} // namespace zembra::tracer
