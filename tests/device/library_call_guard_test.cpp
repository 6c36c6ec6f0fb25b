// Faults inside a library call, through the real binding and the faulting library: each becomes
// an error that names the entry point and the fault, and the binding goes on working; a fault
// outside a call still ends the program, and a call that ends the process is named.

#include "library_binding.h"
#include "library_fault.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

namespace zembra {
namespace {

LibraryBinding& faultingLibrary() {
    static LibraryBinding::Result bound = LibraryBinding::bind(ZEMBRA_FAULTING_PATH);
    EXPECT_TRUE(bound.binding) << bound.error;
    return *bound.binding;
}

struct FaultingCall {
    const char* what;
    std::function<std::int32_t(Programmer&)> call;
    std::string messageStart;
};

TEST(LibraryFault, AFaultInsideACallIsAnErrorNamingTheCallAndTheFault) {
    const FaultingCall calls[] = {
        {"bad read", [](Programmer& p) { return p.QGetPins(); },
         "QGetPins: invalid memory access at address 0x10"},
        {"division", [](Programmer& p) { return p.QShiftByte(5, 1); },
         "QShiftByte: integer division by zero"},
        {"illegal instruction", [](Programmer& p) { return p.QSetPins(85); },
         "QSetPins: illegal instruction at address 0x"},
    };
    LibraryBinding& library = faultingLibrary();
    // Over and over, interleaved with good calls: each recovery leaves the next call sound.
    for (int round = 0; round < 3; ++round) {
        for (const FaultingCall& faulting : calls) {
            SCOPED_TRACE(std::string(faulting.what) + ", round " + std::to_string(round));
            try {
                faulting.call(library);
                ADD_FAILURE() << "no fault reported";
            } catch (const LibraryFault& fault) {
                EXPECT_EQ(std::string(fault.what()).rfind(faulting.messageStart, 0), 0u)
                    << fault.what();
            }
            EXPECT_EQ(library.QOpenZembra(-1), 1);
            std::int32_t value = 0;
            EXPECT_EQ(library.AGet(&value), 1);
            EXPECT_EQ(value, 42);
        }
    }
}

TEST(LibraryFaultDeathTest, ACallThatEndsTheProcessIsNamed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(faultingLibrary().QCheckGoButton(), testing::ExitedWithCode(7),
                "the programmer library ended the process during QCheckGoButton");
}

#ifndef _WIN32
// How a fault ends the program when nothing catches it: the default action kills it, unless a
// sanitizer's handler was there first, which reports the fault and exits.
struct EndedByFault {
    int signal;
    bool operator()(int status) const {
#if defined(__SANITIZE_ADDRESS__)
        return testing::ExitedWithCode(1)(status);
#else
        return testing::KilledBySignal(signal)(status);
#endif
    }
};

TEST(LibraryFaultDeathTest, AFaultOutsideACallStillEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            faultingLibrary();
            volatile std::uintptr_t nowhere = 0x10;
            *reinterpret_cast<volatile int*>(nowhere) = 1;
        },
        EndedByFault{SIGSEGV}, "");
    EXPECT_EXIT(
        {
            faultingLibrary();
            std::raise(SIGFPE);
        },
        EndedByFault{SIGFPE}, "");
}
#endif

} // namespace
} // namespace zembra
