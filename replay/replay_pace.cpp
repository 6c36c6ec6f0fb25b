#include "replay/replay_pace.h"

#include "trace_line/decimal_text.h"
#include "trace_line/message_text.h"

#include <thread>

namespace zembra::replay {

namespace {

// How long before its time a wait stops sleeping and yields instead: a sleep may end later
// than asked, by the system's timer slack (tens of microseconds on Linux) or its timer's tick
// (up to 15.6 ms on Windows), which over a session of short gaps would add up to many times
// the session's own length.
#ifdef _WIN32
constexpr std::chrono::milliseconds sleepMargin{16};
#else
constexpr std::chrono::milliseconds sleepMargin{2};
#endif

// Waits until then, neither earlier nor much later: asleep while there is time, then yielding.
void waitUntil(std::chrono::steady_clock::time_point then) {
    for (auto now = std::chrono::steady_clock::now(); now < then;
         now = std::chrono::steady_clock::now()) {
        if (then - now > sleepMargin)
            std::this_thread::sleep_for(then - now - sleepMargin);
        else
            std::this_thread::yield();
    }
}

} // namespace

std::optional<Pace> parsePace(std::string_view text, std::string& problem) {
    if (text == "recorded")
        return Pace{true, 0};
    const auto milliseconds = trace_line::decimalValue(text);
    if (!milliseconds || *milliseconds < 0 || *milliseconds > longestPaceMilliseconds) {
        problem = "--pace takes \"recorded\" or a gap in milliseconds from 0 to " +
                  std::to_string(longestPaceMilliseconds) + ", not " +
                  trace_line::quotedInput(text);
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
