#pragma once

#include "replay/recorded_call.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zembra::replay {

// --pace: how long the replay waits before a call. Without it nothing waits.
struct Pace {
    bool recorded = false;         // "recorded": the gaps between the calls' recorded starts
    std::int64_t milliseconds = 0; // otherwise this fixed gap after each call
};

// The longest fixed gap taken: an hour.
inline constexpr std::int64_t longestPaceMilliseconds = 3'600'000;

// "recorded" or a whole number of milliseconds; none, with problem set, for anything else.
std::optional<Pace> parsePace(std::string_view text, std::string& problem);

// Keeps the pace over the calls of a replay. With "recorded", each call starts no earlier than
// the start of the call made before it plus the gap between their recorded starts; a call whose
// start or whose predecessor's start is not recorded (an old trace) waits nothing. With a fixed
// gap, each call but the first waits that long after the one before returned.
class PaceKeeper {
public:
    explicit PaceKeeper(Pace pace) : pace_(pace) {}

    // Waits as the pace says before call is made.
    void waitBefore(const RecordedCall& call);
    // A new round of the session begins: its first call waits as after any other call for a
    // fixed gap, and nothing for the recorded pace (no gap to it was recorded).
    void beginRound();

private:
    using Clock = std::chrono::steady_clock;
    Pace pace_;
    bool first_ = true;
    std::optional<std::int64_t> previousStart_; // the previous call's recorded start
    Clock::time_point previousMade_;            // when the replay made it
};

} // namespace zembra::replay
