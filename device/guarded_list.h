#pragma once

#include <cstdint>
#include <vector>

namespace zembra {

// Storage for a list the library fills, followed by a guard area that shows how far the library
// wrote past the capacity it was given. The guard is filled with a marker drawn afresh for each
// list, so no value a library stores on purpose can pass for it.
class GuardedList {
public:
    // Entries past the capacity that are watched.
    static constexpr int guardEntries = 256;

    // The entries start at 0.
    explicit GuardedList(int capacity);

    std::uint32_t* entries() { return storage_.data(); }
    const std::uint32_t* entries() const { return storage_.data(); }
    int capacity() const { return capacity_; }

    // How many entries were written past the capacity: the distance from the capacity to the last
    // guard entry that no longer holds the marker; 0 if the guard is intact.
    int overrun() const;

private:
    int capacity_;
    std::uint32_t marker_;
    std::vector<std::uint32_t> storage_;
};

} // namespace zembra
