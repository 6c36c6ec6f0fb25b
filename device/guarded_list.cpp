#include "device/guarded_list.h"

#include "device/fresh_marker.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <new>

namespace zembra::device {

namespace {

std::size_t systemPageSize() {
#ifdef _WIN32
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
#else
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}

std::size_t pageSize() {
    static const std::size_t size = systemPageSize();
    return size;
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

void unmap(void* base, std::size_t size, std::size_t page) {
#ifdef _WIN32
    (void)size;
    (void)page;
    VirtualFree(base, 0, MEM_RELEASE);
#else
    munmap(base, size + page);
#endif
}

// The mapping of the last list that went away, kept for the next one, so that a list costs no
// calls of the system. While kept, its first bytes hold the size of its writable part.
//
// It is a plain atomic pointer, with no destructor: the slot is never emptied at the end of the
// process or when the library holding this code is unloaded, so nothing of it can run after the
// code is gone; the one kept mapping simply stays until the process ends. Lists of several
// threads at once take the kept mapping or map their own; the first to go away keeps its
// mapping, the others unmap theirs. The mapping of a list of an unusual size (beyond
// keptSizeLimit) is not kept, so that no more than that stays.
std::atomic<void*> keptMapping{nullptr};
constexpr std::size_t keptSizeLimit = 64 * 1024;

struct Mapping {
    void* base = nullptr;
    std::size_t size = 0; // the writable part; the barrier page follows it
};

Mapping takeKept() {
    Mapping kept;
    kept.base = keptMapping.exchange(nullptr, std::memory_order_acquire);
    if (kept.base)
        kept.size = *static_cast<std::size_t*>(kept.base);
    return kept;
}

void keep(void* base, std::size_t size, std::size_t page) {
    if (size > keptSizeLimit) {
        unmap(base, size, page);
        return;
    }
    *static_cast<std::size_t*>(base) = size;
    void* empty = nullptr;
    if (!keptMapping.compare_exchange_strong(empty, base, std::memory_order_release))
        unmap(base, size, page);
}

} // namespace

GuardedList::GuardedList(int capacity) : capacity_(std::max(capacity, 0)), marker_(freshMarker()) {
    const std::size_t page = pageSize();
    const std::size_t needed =
        (static_cast<std::size_t>(capacity_) + guardEntries) * sizeof(std::uint32_t);
    const std::size_t size = (needed + page - 1) / page * page;
    Mapping mapping = takeKept();
    if (mapping.base && mapping.size < size) {
        unmap(mapping.base, mapping.size, page);
        mapping = Mapping();
    }
    if (!mapping.base) {
        mapping.base = mapWithBarrier(size, page);
        if (!mapping.base)
            throw std::bad_alloc();
        mapping.size = size;
    }
    mapping_ = mapping.base;
    mappingSize_ = mapping.size;
    // The list's last pages end at the barrier, as in a mapping of its own size: a kept mapping
    // larger than needed leaves its first pages unused.
    entries_ = reinterpret_cast<std::uint32_t*>(static_cast<char*>(mapping_) + mappingSize_ - size);
    guard_ = static_cast<int>(size / sizeof(std::uint32_t)) - capacity_;
    std::fill(entries_, entries_ + capacity_, 0u);
    std::fill(entries_ + capacity_, entries_ + capacity_ + guard_, marker_);
}

GuardedList::~GuardedList() {
    keep(mapping_, mappingSize_, pageSize());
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

} // namespace zembra::device
