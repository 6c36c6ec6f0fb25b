// The guarded list as the readouts and the tracer use it, one list after another: entries that
// start at 0, a guard of at least 256 entries that tells how far a write went past the capacity,
// memory right behind it that faults, a marker of each list's own, and the mapping of one list
// taken again by the next. Also the tracer, which holds such lists, loaded, called and unloaded
// before the process ends.

#include "device/guarded_list.h"
#include "device/library_binding.h"
#include "device/library_call_guard.h"
#include "device/library_fault.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <sys/mman.h>
#endif

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace zembra {
namespace {

// Writes one entry through the call guard: false when it faulted, with the fault's message.
bool writeGuarded(std::uint32_t* entry, std::string& fault) {
    device::installLibraryCallGuard();
    try {
        device::callGuarded("write", [entry] {
            *static_cast<volatile std::uint32_t*>(entry) = 1;
            return 0;
        });
        return true;
    } catch (const device::LibraryFault& error) {
        fault = error.what();
        return false;
    }
}

std::string hexAddress(const void* address) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
    return text;
}

// Capacities that need one page and several, in an order that takes a kept mapping larger than
// needed, one just large enough and one too small; the whole round is made twice.
const int capacities[] = {6, 0, 1, 1000, 65536, 6, 1793, 1792};

TEST(GuardedList, EveryListHasZeroedEntriesAndAWatchedGuardBeforeMemoryThatFaults) {
    for (int round = 0; round < 2; ++round) {
        for (const int capacity : capacities) {
            SCOPED_TRACE("capacity " + std::to_string(capacity) + ", round " +
                         std::to_string(round));
            device::GuardedList list(capacity);
            ASSERT_EQ(list.capacity(), capacity);
            ASSERT_GE(list.guard(), device::GuardedList::guardEntries);
            std::uint32_t* entries = list.entries();
            for (int i = 0; i < capacity; ++i)
                ASSERT_EQ(entries[i], 0u) << "entry " << i;
            EXPECT_EQ(list.overrun(), 0);

            // Every entry written, as a library that fills its list does: no overrun.
            for (int i = 0; i < capacity; ++i)
                entries[i] = 0xFFFFFFFFu;
            EXPECT_EQ(list.overrun(), 0);

            std::string fault;
            ASSERT_TRUE(writeGuarded(entries + capacity, fault)) << fault;
            EXPECT_EQ(list.overrun(), 1);
            ASSERT_TRUE(writeGuarded(entries + capacity + list.guard() - 1, fault)) << fault;
            EXPECT_EQ(list.overrun(), list.guard());

            std::uint32_t* beyond = entries + capacity + list.guard();
            EXPECT_FALSE(writeGuarded(beyond, fault));
            EXPECT_EQ(fault, "write: invalid memory access at address " + hexAddress(beyond));
        }
    }
}

TEST(GuardedList, EachListHasAMarkerOfItsOwnEvenInTheMappingOfTheLast) {
    // Within the chance of two equal draws out of 2^32, over a hundred lists.
    for (int i = 0; i < 100; ++i) {
        std::uint32_t previousMarker = 0;
        const std::uint32_t* previousEntries = nullptr;
        {
            device::GuardedList previous(6);
            previousEntries = previous.entries();
            previousMarker = previous.entries()[6]; // the guard holds the marker
            // A library that overran the whole guard.
            for (int past = 0; past < previous.guard(); ++past)
                previous.entries()[6 + past] = 0x12345678u;
            ASSERT_EQ(previous.overrun(), previous.guard());
        }
        device::GuardedList list(6);
        ASSERT_EQ(list.entries(), previousEntries) << "the last list's mapping is taken again";
        EXPECT_EQ(list.overrun(), 0) << "the guard is filled again";
        for (int entry = 0; entry < 6; ++entry)
            ASSERT_EQ(list.entries()[entry], 0u);
        // The last list's marker is a value like any other to this list.
        ASSERT_NE(list.entries()[6], previousMarker);
        list.entries()[6 + 99] = previousMarker;
        EXPECT_EQ(list.overrun(), 100);
    }
}

TEST(GuardedList, TheNextListTakesTheMappingOfTheLastInsteadOfANewOne) {
    const std::uint32_t* last = nullptr;
    {
        device::GuardedList list(6);
        last = list.entries();
    }
    // Memory mapped in between would take the place of a mapping given back.
#ifdef _WIN32
    void* other = VirtualAlloc(nullptr, 2 * 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    ASSERT_NE(other, nullptr);
#else
    void* other =
        mmap(nullptr, 2 * 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(other, MAP_FAILED);
#endif
    {
        device::GuardedList list(6);
        EXPECT_EQ(list.entries(), last);
        // Two lists at once: the second maps its own.
        device::GuardedList second(6);
        EXPECT_NE(second.entries(), list.entries());
        second.entries()[6] = 1;
        EXPECT_EQ(second.overrun(), 1);
        EXPECT_EQ(list.overrun(), 0);
    }
#ifdef _WIN32
    VirtualFree(other, 0, MEM_RELEASE);
#else
    munmap(other, 2 * 4096);
#endif
}

// Whether the library of that full path is still loaded.
bool stillLoaded(const char* path) {
#ifdef _WIN32
    return GetModuleHandleA(path) != nullptr;
#else
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle); // the reference just taken
    return handle != nullptr;
#endif
}

// What the tracer keeps between calls must not outlive its code: the tracer, in front of the
// simulator, called from the main thread, from a thread that ends while it is loaded and from one
// that ends only after it is unloaded; the process then ends cleanly.
TEST(GuardedListDeathTest, TheTracerCalledAndUnloadedLeavesTheProcessToEndCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("ZEMBRA_TRACE_TARGET", ZEMBRA_SIMULATOR_PATH, 1);
            setenv("ZEMBRA_TRACE_FILE", ZEMBRA_TRACE_PATH, 1);
            device::LibraryBinding::Result bound = device::LibraryBinding::bind(ZEMBRA_TRACER_PATH);
            if (!bound.binding)
                std::exit(3);
            device::Programmer* tracer = bound.binding.get();
            const auto readLists = [tracer] {
                for (int i = 0; i < 10; ++i) {
                    std::uint32_t list[6] = {};
                    std::int32_t count = 0;
                    tracer->AGetProgList(list, 6, &count);
                    if (count != 1 || list[0] != 0x001234u)
                        std::exit(4);
                }
            };
            readLists();
            std::thread(readLists).join();
            std::atomic<bool> read{false};
            std::atomic<bool> unloaded{false};
            std::thread outliving([&] {
                readLists();
                read = true;
                while (!unloaded)
                    std::this_thread::yield();
            });
            while (!read)
                std::this_thread::yield();
            if (!stillLoaded(ZEMBRA_TRACER_PATH))
                std::exit(5); // the check below would tell nothing
            bound.binding.reset();
            if (stillLoaded(ZEMBRA_TRACER_PATH))
                std::exit(6); // still loaded after it was closed
            unloaded = true;
            outliving.join();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace zembra
