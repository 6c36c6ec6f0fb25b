/*
 * Draws 32-bit values from a single Mersenne Twister that is seeded on the first call and
 * afterwards shared by the whole process under a lock.
 */
#include "device/fresh_marker.h"

#include <chrono>
#include <mutex>
#include <random>

namespace zembra::device {

std::uint32_t freshMarker() {
    static std::mutex mutex;
    static std::mt19937 generator = [] {
        std::random_device device;
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        // The clock's count goes in as two 32-bit halves.
        std::seed_seq seed{device(), device(), unsigned(now), unsigned(now >> 32)};
        return std::mt19937(seed);
    }();
    const std::lock_guard lock(mutex); // calls may come from several threads
    return std::uint32_t(generator());
}

} // namespace zembra::device
