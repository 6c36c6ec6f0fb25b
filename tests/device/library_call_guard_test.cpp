// Faults inside a library call, through the real binding and the misbehaving library: each becomes
// an error that names the entry point and what happened, and the binding goes on working; a fault
// outside a call still ends the program, and a call that ends the process is named. After every
// call the program's processor state is its own again.

#include "device/library_binding.h"
#include "device/library_fault.h"

#ifdef _WIN32
#include "device/foreign_exception.h"
#endif

#include <gtest/gtest.h>

#include <csignal>
#ifndef _WIN32
#include <signal.h>
#endif
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fenv.h>
#endif

namespace zembra {
namespace {

// Chooses what the misbehaving library's entry points do, from the next call on.
void misbehave(const std::string& setting) {
#ifdef _WIN32
    _putenv_s("ZEMBRA_MISBEHAVE", setting.c_str());
#else
    setenv("ZEMBRA_MISBEHAVE", setting.c_str(), 1);
#endif
}

device::LibraryBinding& misbehavingLibrary() {
    static device::LibraryBinding::Result bound =
        device::LibraryBinding::bind(ZEMBRA_MISBEHAVING_PATH);
    EXPECT_TRUE(bound.binding) << bound.error;
    return *bound.binding;
}

struct FaultingCall {
    const char* misbehaviour;
    std::function<std::int32_t(device::Programmer&)> call;
    std::string messageStart;
};

#ifndef _WIN32
// The signals blocked on this thread.
std::string blockedSignals() {
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    std::string blocked;
    for (int signal = 1; signal < NSIG; ++signal)
        if (sigismember(&mask, signal) == 1)
            blocked += std::to_string(signal) + " ";
    return blocked;
}
#endif

std::int32_t getPins(device::Programmer& p) {
    return p.QGetPins();
}
std::int32_t shiftByte(device::Programmer& p) {
    return p.QShiftByte(5, 1);
}

TEST(LibraryFault, AFaultInsideACallIsAnErrorNamingTheCallAndWhatHappened) {
    const FaultingCall calls[] = {
        {"QGetPins=bad-read", getPins, "QGetPins: invalid memory access at address 0x10"},
        {"QShiftByte=divide-by-zero", shiftByte, "QShiftByte: integer division by zero"},
        {"QSetPins=illegal-instruction", [](device::Programmer& p) { return p.QSetPins(85); },
         "QSetPins: illegal instruction at address 0x"},
        {"QShiftByte=breakpoint", shiftByte, "QShiftByte: breakpoint"},
        {"QShiftByte=abort", shiftByte, "QShiftByte: the library called abort"},
        {"QGetPins=direction-flag:fault", getPins,
         "QGetPins: invalid memory access at address 0x10"},
#ifdef _WIN32
        // A C++ runtime linked into the library has exceptions of its own, which end in abort().
        {"QGetPins=throw", getPins, "QGetPins: the library called abort"},
        {"QShiftByte=stack-overflow", shiftByte, "QShiftByte: stack overflow"},
        // Raised without the record that Microsoft's runtime gives its exceptions: no type to name.
        {"QShiftByte=raise:0xE06D7363", shiftByte,
         "QShiftByte: the library threw a C++ exception of Microsoft's runtime "
         "(exception 0xE06D7363)"},
        {"QGetPins=raise:0x0EEDFADE", getPins,
         "QGetPins: the library raised a Delphi exception (exception 0x0EEDFADE)"},
#ifdef __i386__
        {"QGetPins=raise-delphi", getPins,
         "QGetPins: the library raised a Delphi exception, EProgrammerOffline (exception "
         "0x0EEDFADE)"},
        {"QGetPins=raise-delphi:forged", getPins,
         "QGetPins: the library raised a Delphi exception (exception 0x0EEDFADE)"},
#endif
        {"QGetPins=raise:0xC0000090", getPins, "QGetPins: invalid floating-point operation"},
        {"QGetPins=raise:0xC0000409", getPins,
         "QGetPins: the library stopped itself: it found its stack overwritten or asked to end at "
         "once (exception 0xC0000409)"},
#ifdef __i386__
        // The dispatcher gives a fault inside a handler to that handler again, over and over.
        {"QGetPins=fault-in-handler", getPins,
         "QGetPins: the library faulted inside its own exception handler (invalid memory access "
         "at address 0x10)"},
#endif
        {"QGetPins=raise:0xE0001234", getPins, "QGetPins: the library raised exception 0xE0001234"},
        {"QGetPins=raise:0x20000001", getPins, "QGetPins: the library raised exception 0x20000001"},
#else
        {"QShiftByte=stack-overflow", shiftByte, "QShiftByte: invalid memory access at address 0x"},
        {"QGetPins=throw", getPins,
         "QGetPins: the library threw an exception: the programmer is offline"},
#endif
    };
    device::LibraryBinding& library = misbehavingLibrary();
#ifndef _WIN32
    const std::string blocked = blockedSignals();
#endif
    // Over and over, interleaved with good calls: each recovery leaves the next call sound, and
    // a second stack overflow is caught as the first was.
    for (int round = 0; round < 3; ++round) {
        for (const FaultingCall& faulting : calls) {
            SCOPED_TRACE(std::string(faulting.misbehaviour) + ", round " + std::to_string(round));
            misbehave(faulting.misbehaviour);
            try {
                faulting.call(library);
                ADD_FAILURE() << "no fault reported";
            } catch (const device::LibraryFault& fault) {
                EXPECT_EQ(std::string(fault.what()).rfind(faulting.messageStart, 0), 0u)
                    << fault.what();
            }
#ifndef _WIN32
            EXPECT_EQ(blockedSignals(), blocked) << "the signal mask after the fault";
#endif
            misbehave("");
            EXPECT_EQ(library.QOpenZembra(-1), -3);
            std::int32_t value = 0;
            EXPECT_EQ(library.AGet(&value), 1);
            EXPECT_EQ(value, 42);
        }
    }
}

#if defined(__i386__) || defined(__x86_64__)
// What of the processor's state a library can change under the program's feet.
struct ProcessorState {
    bool directionFlag = false;
    std::uint16_t x87Control = 0;
    std::uint16_t x87Flags = 0; // the x87 exception flags
    std::uint32_t mxcsr = 0;
    int traps = 0; // the floating-point exceptions that trap, on Linux

    bool operator==(const ProcessorState& other) const {
        return directionFlag == other.directionFlag && x87Control == other.x87Control &&
               x87Flags == other.x87Flags && mxcsr == other.mxcsr && traps == other.traps;
    }
};

void PrintTo(const ProcessorState& state, std::ostream* out) {
    *out << "direction flag " << state.directionFlag << ", x87 control word 0x" << std::hex
         << state.x87Control << ", x87 flags 0x" << state.x87Flags << ", MXCSR 0x" << state.mxcsr
         << ", traps 0x" << state.traps << std::dec;
}

ProcessorState currentProcessorState() {
    ProcessorState state;
    std::uintptr_t flags = 0;
    asm volatile("pushf\n\tpop %0" : "=r"(flags));
    state.directionFlag = (flags & 0x400) != 0;
    std::uint16_t x87Status = 0;
    asm volatile("fnstcw %0\n\tfnstsw %1\n\tstmxcsr %2"
                 : "=m"(state.x87Control), "=m"(x87Status), "=m"(state.mxcsr));
    state.x87Flags = x87Status & 0x3F;
#ifndef _WIN32
    state.traps = fegetexcept();
#endif
    return state;
}

// The program's own settings, not the defaults, so that a state put back to the defaults shows:
// rounding toward zero, in both units.
class ProgramsOwnRounding {
public:
    ProgramsOwnRounding() {
        asm volatile("fnstcw %0\n\tstmxcsr %1" : "=m"(x87Control_), "=m"(mxcsr_));
        const std::uint16_t x87Control = x87Control_ | 0x0C00;
        const std::uint32_t mxcsr = mxcsr_ | 0x6000;
        asm volatile("fldcw %0\n\tldmxcsr %1" : : "m"(x87Control), "m"(mxcsr));
    }
    ~ProgramsOwnRounding() {
        asm volatile("fldcw %0\n\tldmxcsr %1" : : "m"(x87Control_), "m"(mxcsr_));
    }
    ProgramsOwnRounding(const ProgramsOwnRounding&) = delete;
    ProgramsOwnRounding& operator=(const ProgramsOwnRounding&) = delete;

private:
    std::uint16_t x87Control_ = 0;
    std::uint32_t mxcsr_ = 0;
};

// Floating-point work that sets the inexact and division by zero flags, and traps where those
// are unmasked.
void divide() {
    volatile double one = 1.0;
    volatile double three = 3.0;
    volatile double zero = 0.0;
    volatile double quotient = one / three + one / zero;
    static_cast<void>(quotient);
}

TEST(LibraryProcessorState, IsTheProgramsOwnAfterEveryCall) {
    const struct {
        const char* setting;
        bool faults;
    } cases[] = {
        {"QGetPins=direction-flag", false},  {"QGetPins=direction-flag:fault", true},
        {"QGetPins=x87-unmasked", false},    {"QGetPins=mxcsr-unmasked", false},
        {"QGetPins=trap-all", false},        {"QGetPins=bad-read", true},
        {"QGetPins=divide-by-zero", true},   {"QGetPins=throw", true},
#ifdef __i386__
        {"QGetPins=fault-in-handler", true},
#endif
    };
    device::LibraryBinding& library = misbehavingLibrary();
    const ProgramsOwnRounding rounding;
    for (const auto& one : cases) {
        SCOPED_TRACE(one.setting);
        // The program's own flags set, which the library's unmasking would turn into pending
        // exceptions.
        divide();
        const ProcessorState before = currentProcessorState();
        misbehave(one.setting);
        try {
            EXPECT_EQ(library.QGetPins(), 13);
            EXPECT_FALSE(one.faults);
        } catch (const device::LibraryFault& fault) {
            EXPECT_TRUE(one.faults) << fault.what();
        }
        EXPECT_EQ(currentProcessorState(), before);
        misbehave("");
        // Work that would trap, or copy backwards, had the library's state stayed.
        divide();
        char text[] = "0123456789";
        std::memmove(text + 1, text, 5);
        EXPECT_STREQ(text, "0012346789");
    }
}

TEST(LibraryProcessorState, TheLibraryFindsTheProgramsOnEntry) {
    const ProgramsOwnRounding rounding;
    const ProcessorState program = currentProcessorState();
    misbehave("QGetPins=report-mxcsr");
    EXPECT_EQ(static_cast<std::uint32_t>(misbehavingLibrary().QGetPins()), program.mxcsr);
    misbehave("");
}
#endif

#ifdef ZEMBRA_MISBEHAVING_MSVC_PATH
// A library built as Microsoft's toolchain builds it: a C++ exception of its runtime is named by
// the type thrown, read from the record the runtime lays out; a record that leads nowhere, or to
// a name without end, names no type, and reading it does not fault.
TEST(LibraryFault, AnExceptionOfMicrosoftsRuntimeIsNamedByTheTypeThrown) {
    static device::LibraryBinding::Result bound =
        device::LibraryBinding::bind(ZEMBRA_MISBEHAVING_MSVC_PATH);
    ASSERT_TRUE(bound.binding) << bound.error;
    const std::string thrown = "QGetPins: the library threw a C++ exception of Microsoft's runtime";
    const struct {
        const char* setting;
        std::string message;
    } cases[] = {
        {"QGetPins=throw", thrown + ", std::runtime_error (exception 0xE06D7363)"},
        {"QGetPins=throw-int", thrown + ", int (exception 0xE06D7363)"},
        {"QGetPins=throw-forged", thrown + " (exception 0xE06D7363)"},
        {"QGetPins=throw-unterminated", thrown + " (exception 0xE06D7363)"},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.setting);
        misbehave(one.setting);
        try {
            bound.binding->QGetPins();
            ADD_FAILURE() << "no fault reported";
        } catch (const device::LibraryFault& fault) {
            EXPECT_EQ(fault.what(), one.message);
        }
        misbehave("");
        std::int32_t value = 0;
        EXPECT_EQ(bound.binding->AGet(&value), 1);
        EXPECT_EQ(value, 42);
    }
}

TEST(LibraryFault, TypeNamesAreReadAsMicrosoftsCompilerDecoratesThem) {
    const struct {
        const char* decorated;
        const char* name;
    } names[] = {
        {".?AVruntime_error@std@@", "std::runtime_error"},
        {".?AUerror@inner@outer@@", "outer::inner::error"},
        {".?AVCException@@", "CException"},
        {".H", "int"},
        {".PBD", "const char *"},
        // A template, and a name that refers back to an earlier one, are given as they are.
        {".?AV?$basic_string@DU?$char_traits@D@std@@@std@@",
         ".?AV?$basic_string@DU?$char_traits@D@std@@@std@@"},
        {".?AVerror@0@@", ".?AVerror@0@@"},
        {".?AV@@", ".?AV@@"},
        {"runtime_error", "runtime_error"},
    };
    for (const auto& one : names)
        EXPECT_EQ(device::undecoratedTypeName(one.decorated), one.name) << one.decorated;
}
#endif

#ifdef _WIN32
// An exception that the library raises and handles itself is none of the caller's business.
TEST(LibraryFault, AnExceptionTheLibraryHandlesItselfIsLeftToIt) {
    misbehave("QShiftByte=debug-output");
    EXPECT_EQ(misbehavingLibrary().QShiftByte(5, 1), 501);
    misbehave("");
}
#endif

// The libraries whose ends of the process are stopped: as the platform's toolchain builds one
// by default; on Linux as a hardened build links it, its slots read-only once loaded; on Windows
// with no table of the names it imports, as Borland's linker leaves it.
std::vector<device::LibraryBinding*> librariesThatEnd() {
    std::vector<device::LibraryBinding*> libraries{&misbehavingLibrary()};
#if defined(ZEMBRA_HARDENED_MISBEHAVING_PATH)
    static device::LibraryBinding::Result other =
        device::LibraryBinding::bind(ZEMBRA_HARDENED_MISBEHAVING_PATH);
#elif defined(ZEMBRA_NAMELESS_MISBEHAVING_PATH)
    static device::LibraryBinding::Result other =
        device::LibraryBinding::bind(ZEMBRA_NAMELESS_MISBEHAVING_PATH);
#endif
#if defined(ZEMBRA_HARDENED_MISBEHAVING_PATH) || defined(ZEMBRA_NAMELESS_MISBEHAVING_PATH)
    EXPECT_TRUE(other.binding) << other.error;
    libraries.push_back(other.binding.get());
#endif
    return libraries;
}

// Each way the library may end the process through its own imports is stopped, over and over,
// and the library and the caller go on.
TEST(LibraryFault, ACallThatTriesToEndTheProcessIsStoppedAndNamed) {
    const FaultingCall calls[] = {
        {"QCheckGoButton=exit:7", [](device::Programmer& p) { return p.QCheckGoButton(); },
         "QCheckGoButton: the library tried to end the process (exit 7)"},
        {"QShiftByte=_exit:0", shiftByte,
         "QShiftByte: the library tried to end the process (_exit 0)"},
        {"QGetPins=exit:-1", getPins, "QGetPins: the library tried to end the process (exit -1)"},
#ifdef _WIN32
        {"QGetPins=exit-process:7", getPins,
         "QGetPins: the library tried to end the process (ExitProcess 7)"},
        {"QGetPins=exit-process:-1", getPins,
         "QGetPins: the library tried to end the process (ExitProcess 4294967295)"},
        {"QShiftByte=terminate-process:7", shiftByte,
         "QShiftByte: the library tried to end the process (TerminateProcess 7)"},
#else
        {"QGetPins=quick_exit:7", getPins,
         "QGetPins: the library tried to end the process (quick_exit 7)"},
#endif
    };
#ifndef _WIN32
    const std::string blocked = blockedSignals();
#endif
    const std::vector<device::LibraryBinding*> libraries = librariesThatEnd();
    for (std::size_t round = 0; round < 2 * libraries.size(); ++round) {
        device::LibraryBinding& library = *libraries[round % libraries.size()];
        for (const FaultingCall& faulting : calls) {
            SCOPED_TRACE(std::string(faulting.misbehaviour) + ", round " + std::to_string(round));
            misbehave(faulting.misbehaviour);
            try {
                faulting.call(library);
                ADD_FAILURE() << "no fault reported";
            } catch (const device::LibraryFault& fault) {
                EXPECT_EQ(fault.what(), faulting.messageStart);
            }
#ifndef _WIN32
            EXPECT_EQ(blockedSignals(), blocked) << "the signal mask after the stop";
#endif
            misbehave("");
            EXPECT_EQ(library.QOpenZembra(-1), -3);
        }
    }
}

// Outside a call, the library's redirected entries still end the process, with the status given.
TEST(LibraryFaultDeathTest, OutsideACallTheLibraryStillEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* const settings[] = {
        "QCheckGoButton=exit:7",
        "QCheckGoButton=_exit:7",
#ifdef _WIN32
        "QCheckGoButton=exit-process:7",
        "QCheckGoButton=terminate-process:7",
#else
        "QCheckGoButton=quick_exit:7",
#endif
    };
    for (const char* setting : settings) {
        SCOPED_TRACE(setting);
        EXPECT_EXIT(
            {
                misbehave(setting);
                // Bound unguarded, as the tracer binds its target: the same library, its entries
                // redirected, called outside any guarded call.
                device::LibraryBinding::Result unguarded = device::LibraryBinding::bind(
                    ZEMBRA_MISBEHAVING_PATH, device::CallGuarding::unguarded);
                misbehavingLibrary();
                unguarded.binding->QCheckGoButton();
            },
            testing::ExitedWithCode(7), "");
    }
}

// An end that passes by the library's imports (a function it looked up itself) is not stopped:
// the process ends, and the one line names the call.
TEST(LibraryFaultDeathTest, ACallThatEndsTheProcessIsNamed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* const settings[] = {
        "QCheckGoButton=exit-looked-up:7",
#ifdef _WIN32
        "QCheckGoButton=exit-process-looked-up:7",
#endif
    };
    for (const char* setting : settings) {
        SCOPED_TRACE(setting);
        EXPECT_EXIT(
            {
                misbehave(setting);
                misbehavingLibrary().QCheckGoButton();
            },
            testing::ExitedWithCode(7),
            "the programmer library ended the process during QCheckGoButton");
    }
}

#ifndef _WIN32
// How a fault ends the program when nothing catches it: the default action kills it, unless a
// sanitizer's handler was there first, which reports the fault and exits (sanitizers leave
// SIGABRT and SIGTRAP alone).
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
            misbehavingLibrary();
            volatile std::uintptr_t nowhere = 0x10;
            *reinterpret_cast<volatile int*>(nowhere) = 1;
        },
        EndedByFault{SIGSEGV}, "");
    EXPECT_EXIT(
        {
            misbehavingLibrary();
            std::raise(SIGFPE);
        },
        EndedByFault{SIGFPE}, "");
    EXPECT_EXIT(
        {
            misbehavingLibrary();
            std::abort();
        },
        testing::KilledBySignal(SIGABRT), "");
    EXPECT_EXIT(
        {
            misbehavingLibrary();
            asm volatile("int3");
        },
        testing::KilledBySignal(SIGTRAP), "");
    // A fault that nothing catches ends in abort(), once the call is over: no fault of the call.
    EXPECT_EXIT(
        {
            misbehave("QGetPins=bad-read");
            [&]() noexcept { misbehavingLibrary().QGetPins(); }();
        },
        testing::KilledBySignal(SIGABRT), "QGetPins: invalid memory access");
}
#endif

} // namespace
} // namespace zembra
