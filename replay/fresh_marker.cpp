/*
 * Draws 32-bit numbers from one generator, seeded on the first call and kept for the life of the
 * process.
 */
#include "fresh_marker.h"

#include <chrono>
#include <random>

namespace zembra::replay {

std::uint32_t freshMarker() {
    static std::mt19937 generator = [] {
        std::random_device device;
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        // The standard lets random_device be deterministic; the clock still varies the seed then.
        std::seed_seq seed{device(), device(), unsigned(now), unsigned(now >> 32)};
        return std::mt19937(seed);
    }();
    return std::uint32_t(generator());
}

} // namespace zembra::replay
