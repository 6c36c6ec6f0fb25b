#pragma once

#include "replay/recorded_call.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zembra::replay {

// --tolerance CALL=N% or CALL=N: with --check, the value AGet returns for a reply left by CALL
// may differ from the recorded one by N percent of the recorded value, or by N. The entry points
// that leave a reply for AGet are those that read something: QGetPins, QShiftByte_OutIn,
// QCheckGoButton and QCheckSupplyVoltage.
struct ReplyTolerance {
    EntryPoint call = QCheckSupplyVoltageCall;
    std::int64_t amount = 0;
    bool percent = false;

    // "QCheckSupplyVoltage=2%", as it was given.
    std::string text() const;
    // The most the value may differ from expected by.
    std::int64_t limitFor(std::int32_t expected) const;
};

// CALL=N% or CALL=N, N a whole number; none, with problem set, for anything else.
std::optional<ReplyTolerance> parseReplyTolerance(std::string_view text, std::string& problem);

// The tolerances given, and which one applies to the reply an AGet fetches: the one of the last
// call made since the previous AGet that leaves a reply.
class ReplyTolerances {
public:
    explicit ReplyTolerances(const std::vector<ReplyTolerance>& tolerances);

    bool empty() const { return empty_; }
    // A call is made. Returns the tolerance for its answer: for an AGet, the one for the reply it
    // fetched, if any; none for every other call.
    const ReplyTolerance* called(EntryPoint entryPoint);
    // A new round: no reply is pending.
    void beginRound() { replier_.reset(); }

private:
    std::array<std::optional<ReplyTolerance>, device::entryPointCount> byCall_{};
    std::optional<EntryPoint> replier_; // the last call that left a reply, until an AGet
    bool empty_ = true;
};

// How AGet's answer differs from the one recorded, when its value may be off by tolerance: the
// result and whether a value was stored are still compared exactly; a value outside the limit
// is said with the limit it broke.
std::vector<std::string> toleratedDifferences(const ReplyTolerance& tolerance,
                                              const CallAnswer& expected, const CallAnswer& got);

} // namespace zembra::replay
