#pragma once

#include "tests/support/null_programmer.h"

#include <cstdint>
#include <vector>

namespace zembra::testing {

// Records every call and answers as a configurable library would. By default every entry point
// returns 0 and stores nothing, like a library that has nothing to report.
class RecordingProgrammer : public NullProgrammer {
public:
    std::vector<Call> calls;

    // What AGet answers: its result, and the value it stores when storeValue is set.
    std::int32_t getResult = 0;
    bool storeValue = false;
    std::int32_t value = 0;

    // What AGetProgList stores: the count (when storeCount is set) and entries, at most
    // min(entries.size(), capacity) of them; then, as a faulty library would, overrunEntries
    // entries past the capacity.
    bool storeCount = false;
    std::int32_t count = 0;
    std::vector<std::uint32_t> entries;
    std::int32_t overrunEntries = 0;

    // The capacity the last AGetProgList call received.
    std::int32_t lastCapacity = 0;

    std::int32_t AGet(std::int32_t* target) override {
        NullProgrammer::AGet(target);
        if (storeValue)
            *target = value;
        return getResult;
    }

    std::int32_t AGetProgList(std::uint32_t* list, std::int32_t capacity,
                              std::int32_t* countTarget) override {
        NullProgrammer::AGetProgList(list, capacity, countTarget);
        lastCapacity = capacity;
        if (storeCount)
            *countTarget = count;
        for (std::size_t i = 0; i < entries.size() && std::int64_t(i) < capacity; ++i)
            list[i] = entries[i];
        for (std::int32_t i = 0; i < overrunEntries; ++i)
            list[capacity + i] = 0xBAD000u + static_cast<std::uint32_t>(i);
        return 1;
    }

protected:
    std::int32_t answered(const Call& call) override {
        calls.push_back(call);
        return 0;
    }
};

} // namespace zembra::testing
