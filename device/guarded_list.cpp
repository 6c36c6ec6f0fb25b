#include "guarded_list.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace zembra {

namespace {

std::uint32_t freshMarker() {
    static std::mt19937 generator = [] {
        std::random_device device;
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        std::seed_seq seed{device(), device(), static_cast<unsigned>(now),
                           static_cast<unsigned>(now >> 32)};
        return std::mt19937(seed);
    }();
    return generator();
}

} // namespace

GuardedList::GuardedList(int capacity)
    : capacity_(capacity < 0 ? 0 : capacity), marker_(freshMarker()),
      storage_(static_cast<std::size_t>(capacity_) + guardEntries, marker_) {
    std::fill(storage_.begin(), storage_.begin() + capacity_, 0u);
}

int GuardedList::overrun() const {
    for (int past = guardEntries; past > 0; --past)
        if (storage_[static_cast<std::size_t>(capacity_ + past - 1)] != marker_)
            return past;
    return 0;
}

} // namespace zembra
