#pragma once

#include "tests/support/null_programmer.h"

#include <ostream>
#include <stdexcept>
#include <string>

namespace zembra::testing {

// A button and the one call it makes.
struct ButtonCall {
    const char* button;
    Call call;
};

inline void PrintTo(const ButtonCall& c, std::ostream* out) {
    *out << c.button << " " << toString(c.call);
}

// The call of each button on a window just opened: every pin high-impedance (01 in each field
// of the word), data byte 0, mode 1, input D. Written out, not taken from the control table,
// so that a table gone wrong shows.
inline const ButtonCall freshWindowCalls[] = {
    {"Button1", {"QOpenZembra", {-1}}},
    {"Button2", {"QCloseZembra", {}}},
    {"Button3", {"QSetActiveLED", {-1}}},
    {"Button4", {"QPoweronVdd", {10000}}},
    {"Button5", {"AGet", {}}},
    {"Button6", {"QPoweroffVdd", {}}},
    {"Button7", {"QSetPins", {85}}},
    {"Button8", {"QGetPins", {}}},
    {"Button9", {"QShiftByte", {0, 1}}},
    {"Button10", {"QShiftByte_OutIn", {0, 1, 0}}},
    {"Button11", {"QCheckGoButton", {}}},
    {"Button12", {"QCheckSupplyVoltage", {}}},
    {"Button13", {"AGetProgList", {6}}},
};

// The call of the named button on a window just opened; throws std::out_of_range when the list
// above has no such button.
inline const Call& freshWindowCall(const std::string& button) {
    for (const ButtonCall& entry : freshWindowCalls)
        if (button == entry.button)
            return entry.call;
    throw std::out_of_range("no call written out for " + button);
}

} // namespace zembra::testing
