#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zembra::device {

// Storage for a list the library fills, followed by a guard area that shows how far the library
// wrote past the capacity it was given. The guard is filled with a marker drawn afresh for each
// list, so no value a library stores on purpose can pass for it. The guard ends where memory that
// can't be touched at all begins, so a library that writes even further faults at once (and the
// call guard reports it) instead of overwriting anything of the program's.
//
// A list costs no calls of the system but the first: the mapping of the last list that went away
// is kept and taken by the next one, its guard filled again with the new list's marker (lists of
// more than about 16,000 entries map their own).
class GuardedList {
public:
    // The fewest entries past the capacity that are watched.
    static constexpr int guardEntries = 256;

    // The entries start at 0.
    explicit GuardedList(int capacity);
    ~GuardedList();
    GuardedList(const GuardedList&) = delete;
    GuardedList& operator=(const GuardedList&) = delete;

    std::uint32_t* entries() { return entries_; }
    const std::uint32_t* entries() const { return entries_; }
    int capacity() const { return capacity_; }
    // How many entries past the capacity are watched: at least guardEntries, up to the first
    // entry that can't be touched.
    int guard() const { return guard_; }

    // How many entries were written past the capacity: the distance from the capacity to the last
    // guard entry that no longer holds the marker; 0 if the guard is intact.
    int overrun() const;

private:
    int capacity_;
    int guard_ = 0;
    std::uint32_t marker_;
    void* mapping_ = nullptr;
    std::size_t mappingSize_ = 0; // the writable part, which the barrier page follows
    std::uint32_t* entries_ = nullptr;
};

// What is said of a library that wrote the given number of entries past a list's capacity, e.g.
// "AGetProgList: wrote 7 entries past the capacity of 6".
std::string overrunMessage(const std::string& entryPoint, int entriesPast, int capacity);

} // namespace zembra::device
