#pragma once

#include <chrono>
#include <cstdint>
#include <utility>

namespace zembra::trace_line {

// Makes the call: its result, and how long it took in whole microseconds, as a trace line shows it.
template <typename Call> std::pair<std::int32_t, std::int64_t> timed(Call call) {
    const auto start = std::chrono::steady_clock::now();
    const std::int32_t result = call();
    const auto duration = std::chrono::steady_clock::now() - start;
    return {result, std::chrono::duration_cast<std::chrono::microseconds>(duration).count()};
}

} // namespace zembra::trace_line
