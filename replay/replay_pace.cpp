#include "replay/replay_pace.h"

#include "replay/decimal_text.h"
#include "replay/message_text.h"

#include <thread>

namespace zembra::replay {

namespace {

// Sleeps until then at the least: a system whose sleeps are counted in whole milliseconds
// (Windows) may wake a little early.
void waitUntil(std::chrono::steady_clock::time_point then) {
    while (std::chrono::steady_clock::now() < then)
        std::this_thread::sleep_until(then);
}

} // namespace

std::optional<Pace> parsePace(std::string_view text, std::string& problem) {
    if (text == "recorded")
        return Pace{true, 0};
    const auto milliseconds = decimalValue(text);
    if (!milliseconds || *milliseconds < 0 || *milliseconds > longestPaceMilliseconds) {
        problem = "--pace takes \"recorded\" or a gap in milliseconds from 0 to " +
                  std::to_string(longestPaceMilliseconds) + ", not " + quotedInput(text);
        return std::nullopt;
    }
    return Pace{false, *milliseconds};
}

void PaceKeeper::beginRound() {
    previousStart_.reset();
}

void PaceKeeper::waitBefore(const RecordedCall& call) {
    const bool first = first_;
    first_ = false;
    if (!pace_.recorded) {
        if (!first)
            waitUntil(Clock::now() + std::chrono::milliseconds(pace_.milliseconds));
        return;
    }
    const std::optional<std::int64_t> previousStart = previousStart_;
    previousStart_ = call.startMicroseconds;
    if (previousStart && call.startMicroseconds && *call.startMicroseconds > *previousStart)
        waitUntil(previousMade_ +
                  std::chrono::microseconds(*call.startMicroseconds - *previousStart));
    previousMade_ = Clock::now();
}

} // namespace zembra::replay
