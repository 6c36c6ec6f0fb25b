#include "replay/call_timeout.h"

#include "trace_line/message_text.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace zembra::replay {

std::optional<std::int64_t> parseTimeout(std::string_view text, std::string& problem) {
    std::int64_t milliseconds = 0;
    std::size_t digits = 0, decimals = 0;
    bool point = false, valid = !text.empty();
    for (const char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9' && (!point || decimals < 3) && digits < 9) {
            milliseconds = milliseconds * 10 + (c - '0');
            ++digits;
            decimals += point ? 1 : 0;
        } else {
            valid = false;
        }
    }
    for (std::size_t i = decimals; i < 3; ++i)
        milliseconds *= 10;
    if (valid && digits > 0 && milliseconds > 0 && milliseconds <= longestTimeoutMilliseconds)
        return milliseconds;
    problem = "--timeout takes the seconds a call may take, more than 0 and at most " +
              std::to_string(longestTimeoutMilliseconds / 1000) +
              ", with up to three decimals, not " + trace_line::quotedInput(text);
    return std::nullopt;
}

std::string secondsText(std::int64_t milliseconds) {
    std::string text = std::to_string(milliseconds / 1000);
    if (const std::int64_t fraction = milliseconds % 1000) {
        std::string decimals = std::to_string(1000 + fraction).substr(1);
        while (decimals.back() == '0')
            decimals.pop_back();
        text += "." + decimals;
    }
    return text + (milliseconds == 1000 ? " second" : " seconds");
}

CallTimeout::CallTimeout(std::int64_t milliseconds, Expired expired)
    : limit_(milliseconds), expired_(std::move(expired)), watcher_([this] { watch(); }) {}

CallTimeout::~CallTimeout() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_one();
    watcher_.join();
}

void CallTimeout::begins(const RecordedCall& call) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        call_ = &call;
        ++calls_;
    }
    changed_.notify_one();
}

void CallTimeout::ended() {
    const std::lock_guard<std::mutex> lock(mutex_);
    call_ = nullptr;
}

void CallTimeout::watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        if (!call_) {
            changed_.wait(lock);
            continue;
        }
        const std::uint64_t watched = calls_;
        const auto deadline = std::chrono::steady_clock::now() + limit_;
        // Until the call returns, another begins, or the time is up.
        const bool returned = changed_.wait_until(
            lock, deadline, [&] { return stopping_ || !call_ || calls_ != watched; });
        if (!returned)
            endProcessNow(expired_(*call_)); // the lock held: the replay goes no further
    }
}

void endProcessNow(int status) {
#ifdef _WIN32
    TerminateProcess(GetCurrentProcess(), UINT(status));
#endif
    _exit(status);
}

} // namespace zembra::replay
