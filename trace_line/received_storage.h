#pragma once

#include "device/guarded_list.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zembra::trace_line {

// What the target library stores through the pointers of AGet and AGetProgList is received in
// the tracer's own storage, pre-set to a marker drawn afresh for each call. Only what differs from
// the marker after the call counts as stored: that alone is handed on to the program's storage
// and shown in the trace. So the program's storage is written only where the target stored
// something, never past the capacity, and nothing the target left alone is ever read; and any
// value the target stores, 0x80000000 too, reaches the program as it was stored.
//
// The list is followed by a guard area (GuardedList) that shows how far the target wrote past
// the capacity; what it wrote there is never handed on.
//
// Limits: a null pointer from the program is passed on as null. An entry stored past the count
// but within the capacity is handed on, though the trace shows only the entries the count
// claims. A capacity above receivedListLimit is not received into the tracer's storage: the
// target gets the program's own storage and the trace says "unchecked".
inline constexpr std::int32_t receivedListLimit = 65536;

// AGet's value.
class ReceivedValue {
public:
    explicit ReceivedValue(std::int32_t* program);

    std::int32_t* forTarget() { return program_ ? &received_ : nullptr; }
    std::optional<std::int32_t> stored() const;
    void handOn() const;

private:
    std::int32_t* program_;
    std::int32_t marker_;
    std::int32_t received_;
};

// AGetProgList's count and list.
class ReceivedList {
public:
    ReceivedList(std::uint32_t* programList, std::int32_t capacity, std::int32_t* programCount);

    // False when the capacity is above receivedListLimit: the target gets the program's storage.
    bool checked() const { return checked_; }

    std::uint32_t* listForTarget();
    std::int32_t* countForTarget();

    std::optional<std::int32_t> storedCount() const;
    // As many entries as the stored count claims, at most the capacity; each one if stored.
    std::vector<std::optional<std::uint32_t>> heldEntries() const;
    // How many entries the target wrote past the capacity, into the guard; 0 when none.
    int overrun() const;
    void handOn() const;

private:
    std::uint32_t* programList_;
    std::int32_t capacity_;
    std::int32_t* programCount_;
    bool checked_;
    std::uint32_t marker_;
    // The capacity's entries and the guard behind them, so its address is never null.
    device::GuardedList receivedList_;
    std::int32_t receivedCount_;
};

} // namespace zembra::trace_line
