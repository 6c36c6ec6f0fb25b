#include "guarded_list.h"

#include "fresh_marker.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <new>

namespace zembra {

namespace {

std::size_t pageSize() {
#ifdef _WIN32
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
#else
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}

// Readable and writable pages of the given size, followed by one page that can't be touched.
void* mapWithBarrier(std::size_t size, std::size_t page) {
#ifdef _WIN32
    void* base = VirtualAlloc(nullptr, size + page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    DWORD previous = 0;
    if (base && !VirtualProtect(static_cast<char*>(base) + size, page, PAGE_NOACCESS, &previous)) {
        VirtualFree(base, 0, MEM_RELEASE);
        base = nullptr;
    }
    return base;
#else
    void* base =
        mmap(nullptr, size + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return nullptr;
    if (mprotect(static_cast<char*>(base) + size, page, PROT_NONE) != 0) {
        munmap(base, size + page);
        return nullptr;
    }
    return base;
#endif
}

} // namespace

GuardedList::GuardedList(int capacity) : capacity_(std::max(capacity, 0)), marker_(freshMarker()) {
    const std::size_t page = pageSize();
    const std::size_t needed =
        (static_cast<std::size_t>(capacity_) + guardEntries) * sizeof(std::uint32_t);
    const std::size_t size = (needed + page - 1) / page * page;
    mapping_ = mapWithBarrier(size, page);
    if (!mapping_)
        throw std::bad_alloc();
    mappingSize_ = size + page;
    entries_ = static_cast<std::uint32_t*>(mapping_);
    guard_ = static_cast<int>(size / sizeof(std::uint32_t)) - capacity_;
    std::fill(entries_, entries_ + capacity_, 0u);
    std::fill(entries_ + capacity_, entries_ + capacity_ + guard_, marker_);
}

GuardedList::~GuardedList() {
#ifdef _WIN32
    VirtualFree(mapping_, 0, MEM_RELEASE);
#else
    munmap(mapping_, mappingSize_);
#endif
}

int GuardedList::overrun() const {
    for (int past = guard_; past > 0; --past)
        if (entries_[capacity_ + past - 1] != marker_)
            return past;
    return 0;
}

std::string overrunMessage(const std::string& entryPoint, int entriesPast, int capacity) {
    return entryPoint + ": wrote " + std::to_string(entriesPast) +
           (entriesPast == 1 ? " entry" : " entries") + " past the capacity of " +
           std::to_string(capacity);
}

} // namespace zembra
