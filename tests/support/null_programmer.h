#pragma once

#include "device/entry_points.h"
#include "device/programmer.h"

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

// A library with nothing to report, made from the entry-point list: every entry point hands its
// call to answered(), which returns 0, and stores nothing. A test double overrides only what it
// needs: answered() to see every call, or single entry points.
class NullProgrammer : public device::Programmer {
public:
#define ZEMBRA_NULL_ENTRY_POINT(name, parameters, arguments)                                       \
    std::int32_t name parameters override {                                                        \
        return [this](auto... values) { return answered(callOf(#name, values...)); } arguments;    \
    }
    ZEMBRA_ENTRY_POINTS(ZEMBRA_NULL_ENTRY_POINT)
#undef ZEMBRA_NULL_ENTRY_POINT

protected:
    virtual std::int32_t answered(const Call&) {
        return 0;
    }

private:
    template <typename... Values> static Call callOf(const char* name, Values... values) {
        Call call{name, {}};
        (appendInteger(call.arguments, values), ...);
        return call;
    }
    template <typename Value> static void appendInteger(std::vector<std::int64_t>& to, Value v) {
        if constexpr (!std::is_pointer_v<Value>)
            to.push_back(std::int64_t(v));
    }
};

} // namespace zembra::testing
