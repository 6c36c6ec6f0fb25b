#include "trace_line/received_storage.h"

#include "device/fresh_marker.h"

#include <algorithm>

namespace zembra::trace_line {

ReceivedValue::ReceivedValue(std::int32_t* program)
    : program_(program), marker_(std::int32_t(device::freshMarker())), received_(marker_) {}

std::optional<std::int32_t> ReceivedValue::stored() const {
    if (!program_ || received_ == marker_)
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
      checked_(capacity <= receivedListLimit), marker_(device::freshMarker()),
      receivedList_(checked_ ? capacity : 0), receivedCount_(std::int32_t(marker_)) {
    if (checked_)
        std::fill_n(receivedList_.entries(), receivedList_.capacity(), marker_);
}

std::uint32_t* ReceivedList::listForTarget() {
    if (!checked_ || !programList_)
        return programList_;
    return receivedList_.entries();
}

std::int32_t* ReceivedList::countForTarget() {
    if (!checked_ || !programCount_)
        return programCount_;
    return &receivedCount_;
}

std::optional<std::int32_t> ReceivedList::storedCount() const {
    if (!checked_ || !programCount_ || receivedCount_ == std::int32_t(marker_))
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
        const std::uint32_t entry = receivedList_.entries()[i];
        if (programList_ && entry != marker_)
            held.emplace_back(entry);
        else
            held.emplace_back(std::nullopt);
    }
    return held;
}

int ReceivedList::overrun() const {
    if (!checked_ || !programList_)
        return 0;
    return receivedList_.overrun();
}

void ReceivedList::handOn() const {
    if (const auto count = storedCount())
        *programCount_ = *count;
    if (!checked_ || !programList_)
        return;
    for (std::int32_t i = 0; i < capacity_; ++i)
        if (receivedList_.entries()[i] != marker_)
            programList_[i] = receivedList_.entries()[i];
}

} // namespace zembra::trace_line
