#pragma once

#include "replay/recorded_call.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace zembra::replay {

// The longest --timeout taken: a day.
inline constexpr std::int64_t longestTimeoutMilliseconds = 86'400'000;

// --timeout SECONDS: more than 0, at most a day, in whole seconds or with up to three decimals
// ("2", "0.5"); the milliseconds, or none with problem set.
std::optional<std::int64_t> parseTimeout(std::string_view text, std::string& problem);

// "2 seconds", "0.5 seconds", "1 second".
std::string secondsText(std::int64_t milliseconds);

// Watches each call from a thread of its own. A call that has not returned when its time is up
// can't be taken back: expired is run on the watching thread, while the call still hangs, and
// the process then ends at once with the status expired returns, without running anything of
// the library's again (no exit handlers, no library's unloading).
class CallTimeout {
public:
    using Expired = std::function<int(const RecordedCall& call)>;

    CallTimeout(std::int64_t milliseconds, Expired expired);
    ~CallTimeout();
    CallTimeout(const CallTimeout&) = delete;
    CallTimeout& operator=(const CallTimeout&) = delete;

    // The call is about to be made; it must live until ended().
    void begins(const RecordedCall& call);
    // It returned. Should the time be up at that very moment, this waits for the end of the
    // process, so that nothing more is written or called.
    void ended();

private:
    void watch();

    std::chrono::milliseconds limit_;
    Expired expired_;
    std::mutex mutex_;
    std::condition_variable changed_;
    const RecordedCall* call_ = nullptr; // the call being made, or none
    std::uint64_t calls_ = 0;            // how many have begun
    bool stopping_ = false;
    std::thread watcher_;
};

// Watches a call for as long as it lives, when there is a timeout.
class WatchedCall {
public:
    WatchedCall(CallTimeout* timeout, const RecordedCall& call) : timeout_(timeout) {
        if (timeout_)
            timeout_->begins(call);
    }
    ~WatchedCall() {
        if (timeout_)
            timeout_->ended();
    }
    WatchedCall(const WatchedCall&) = delete;
    WatchedCall& operator=(const WatchedCall&) = delete;

private:
    CallTimeout* timeout_;
};

// Ends the process at once with status, running nothing more of its own or of the libraries'.
[[noreturn]] void endProcessNow(int status);

} // namespace zembra::replay
