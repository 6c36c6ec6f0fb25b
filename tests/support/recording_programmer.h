#pragma once

#include "programmer.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace zembra::testing {

// One call as the library received it: the entry point's name and its integer arguments
// (pointer arguments are left out), e.g. {"QShiftByte", {0, 1}}.
struct Call {
    std::string name;
    std::vector<std::int64_t> arguments;

    bool operator==(const Call& other) const {
        return name == other.name && arguments == other.arguments;
    }
};

inline std::string toString(const Call& call) {
    std::string text = call.name;
    for (std::int64_t argument : call.arguments)
        text += " " + std::to_string(argument);
    return text;
}

// Records every call and answers as a configurable library would. By default every entry point
// returns 0 and stores nothing, like a library that has nothing to report.
class RecordingProgrammer : public Programmer {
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

    std::int32_t QOpenZembra(std::int32_t number) override { return record("QOpenZembra", number); }
    std::int32_t QCloseZembra() override { return record("QCloseZembra"); }
    std::int32_t QSetActiveLED(std::int32_t led) override { return record("QSetActiveLED", led); }
    std::int32_t QPoweronVdd(std::int32_t level) override { return record("QPoweronVdd", level); }
    std::int32_t QPoweroffVdd() override { return record("QPoweroffVdd"); }
    std::int32_t QSetPins(std::int32_t pins) override { return record("QSetPins", pins); }
    std::int32_t QGetPins() override { return record("QGetPins"); }
    std::int32_t QShiftByte(std::int32_t data, std::int32_t mode) override {
        return record("QShiftByte", data, mode);
    }
    std::int32_t QShiftByte_OutIn(std::int32_t data, std::int32_t mode,
                                  std::int32_t input) override {
        return record("QShiftByte_OutIn", data, mode, input);
    }
    std::int32_t QCheckGoButton() override { return record("QCheckGoButton"); }
    std::int32_t QCheckSupplyVoltage() override { return record("QCheckSupplyVoltage"); }

    std::int32_t AGet(std::int32_t* target) override {
        record("AGet");
        if (storeValue)
            *target = value;
        return getResult;
    }

    std::int32_t AGetProgList(std::uint32_t* list, std::int32_t capacity,
                              std::int32_t* countTarget) override {
        record("AGetProgList", capacity);
        lastCapacity = capacity;
        if (storeCount)
            *countTarget = count;
        for (std::size_t i = 0; i < entries.size() && std::int64_t(i) < capacity; ++i)
            list[i] = entries[i];
        for (std::int32_t i = 0; i < overrunEntries; ++i)
            list[capacity + i] = 0xBAD000u + static_cast<std::uint32_t>(i);
        return 1;
    }

private:
    template <typename... Arguments> std::int32_t record(const char* name, Arguments... arguments) {
        calls.push_back({name, {std::int64_t(arguments)...}});
        return 0;
    }
};

} // namespace zembra::testing
