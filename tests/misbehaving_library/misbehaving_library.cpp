// A programmer library that misbehaves on purpose, for the tests of how its callers survive it.
// Its entry points come from the one list of them; what each one does is chosen by the setting
// ZEMBRA_MISBEHAVE, read at every call, e.g.
//
//     ZEMBRA_MISBEHAVE=QGetPins=bad-read,QShiftByte=raise:0xE06D7363,AGetProgList=overrun:7
//
// An entry point not named there answers: a result made from its arguments (QOpenZembra 7 gives
// 21), AGet stores 42, AGetProgList fills every entry it is given room for, F00000 upwards.
//
// What an entry point can be told to do:
//   bad-read             read address 0x10
//   divide-by-zero       divide an integer by zero
//   illegal-instruction  execute an undefined instruction
//   breakpoint           execute int3
//   stack-overflow       recurse until the stack is used up
//   abort                call abort()
//   throw                throw a C++ exception (std::runtime_error "the programmer is offline")
//   exit:N               call exit(N)
//   exit-process:N       on Windows call ExitProcess(N); elsewhere exit(N)
//   _exit:N              call _exit(N)
//   quick_exit:N         call quick_exit(N); on Windows, whose C runtime here has none, exit(N)
//   terminate-process:N  on Windows call TerminateProcess(N) on a handle of its own process (not
//                        the pseudo handle); elsewhere exit(N)
//   exit-looked-up:N     call exit(N) through an address looked up while running, which no
//                        table of the library holds (on Windows, msvcrt.dll's)
//   exit-process-looked-up:N  on Windows call ExitProcess(N) so; elsewhere as exit-looked-up
//   raise:CODE           on Windows raise the software exception CODE (hexadecimal)
//   raise-delphi         on 32-bit Windows raise an exception as Delphi's runtime raises one,
//                        of an object of the class EProgrammerOffline; with :forged, of an
//                        "object" at address 0x10
//   debug-output         on Windows call OutputDebugString, which raises an exception and handles
//                        it itself, then answer
//   slow                 take 20 ms, then answer
//   message-box          show a message box of its own and wait for its OK, then answer (see
//                        message_pump.h)
//   pump-messages:MS     run the thread's message loop for MS milliseconds, then answer
//   pump-eating-quit:MS  the same, and drop a WM_QUIT it meets (Windows)
//   direction-flag       set the direction flag, then answer; with :fault, then read address 0x10
//   x87-unmasked         leave the x87 control word 0 (every exception unmasked), then answer
//   mxcsr-unmasked       leave MXCSR with every exception unmasked, rounding toward zero, then
//                        answer
//   trap-all             on Linux feenableexcept(FE_ALL_EXCEPT), then answer
//   report-mxcsr         (the Q entry points) answer the MXCSR found on entry
//   fault-in-handler     on 32-bit Windows put a handler into the thread's chain of exception
//                        handlers that itself reads address 0x10, then read address 0x10
//   overrun:N            (AGetProgList) fill the list and N entries past its capacity
//   store-nothing        (AGet, AGetProgList) answer 1 and store nothing
//   store-wrong          (AGetProgList) by capacity: 2 stores a count of 5 above it, 3 an entry
//                        but no count, 4 a count of 3 without the second entry; any other answers
//                        7 with a count of 1 and at most one entry
//
// Built as a library of the platform's calling convention and, for 32-bit Windows, also as a
// vendor's toolchain might build it: with decorated export names, as __cdecl, and with an entry
// point that removes more from the stack than its arguments (see MISBEHAVING_GREEDY).

#include "device/calling_convention.h"
#include "device/entry_points.h"
#include "tests/misbehaving_library/message_pump.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <fenv.h>
#include <unistd.h>
#endif

// The convention and the export marking, unless a variant's build sets its own.
#ifndef MISBEHAVING_CALL
#define MISBEHAVING_CALL ZEMBRA_CALL
#endif
#ifndef MISBEHAVING_EXPORT
#ifdef _WIN32
#define MISBEHAVING_EXPORT __declspec(dllexport)
#else
#define MISBEHAVING_EXPORT __attribute__((visibility("default")))
#endif
#endif

namespace {

// Kept in memory so that the compiler can't see the faults coming and fold them away.
volatile std::intptr_t faultingAddress = 0x10;
volatile std::int32_t zero = 0;
volatile int recursionLimit = 0; // never reached: 0 means no limit

// Views into the setting itself: a call that faults is jumped out of, so nothing it allocated on
// the way would ever be freed.
struct Behaviour {
    std::string_view what; // empty: answer
    std::string_view argument;
};

// What ZEMBRA_MISBEHAVE says of the entry point name.
Behaviour behaviourOf(const char* name) {
    const char* setting = std::getenv("ZEMBRA_MISBEHAVE");
    if (!setting)
        return {};
    const std::string_view text = setting;
    const std::string_view key = name;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view item = text.substr(start, end - start);
        if (item.size() > key.size() && item.substr(0, key.size()) == key &&
            item[key.size()] == '=') {
            const std::string_view value = item.substr(key.size() + 1);
            const std::size_t colon = value.find(':');
            if (colon == std::string_view::npos)
                return {value, {}};
            return {value.substr(0, colon), value.substr(colon + 1)};
        }
        start = end + 1;
    }
    return {};
}

// The argument read as a number; it ends where its item does, at a comma or the setting's end.
int number(const Behaviour& behaviour) {
    return behaviour.argument.empty()
               ? 0
               : static_cast<int>(std::strtol(behaviour.argument.data(), nullptr, 0));
}

// A function found by name while running, as a library may find one.
#ifdef _WIN32
constexpr const char* runtimeLibrary = "msvcrt.dll";
template <typename Function> Function lookedUp(const char* library, const char* name) {
    const FARPROC address = GetProcAddress(GetModuleHandleA(library), name);
    Function function;
    static_assert(sizeof function == sizeof address, "function pointers differ in size");
    std::memcpy(&function, &address, sizeof function);
    return function;
}
#else
constexpr const char* runtimeLibrary = nullptr;
template <typename Function> Function lookedUp(const char*, const char* name) {
    void* const address = dlsym(RTLD_DEFAULT, name);
    Function function;
    static_assert(sizeof function == sizeof address, "function pointers differ in size");
    std::memcpy(&function, &address, sizeof function);
    return function;
}
#endif

#if defined(_WIN32) && defined(__i386__)
// A handler of the library's own that faults each time it is asked about an exception.
EXCEPTION_DISPOSITION __cdecl faultingHandler(EXCEPTION_RECORD* record, void*, CONTEXT*, void*) {
    if (!(record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)))
        static_cast<void>(*reinterpret_cast<volatile std::int32_t*>(faultingAddress));
    return ExceptionContinueSearch;
}

// Faults with faultingHandler first in the thread's chain of handlers, as a library's own
// __try would put its handler there.
void faultUnderFaultingHandler() {
    struct {
        void* next;
        void* handler;
    } registration;
    asm volatile("movl %%fs:0, %0" : "=r"(registration.next));
    registration.handler = reinterpret_cast<void*>(&faultingHandler);
    asm volatile("movl %0, %%fs:0" : : "r"(&registration) : "memory");
    static_cast<void>(*reinterpret_cast<volatile std::int32_t*>(faultingAddress));
    asm volatile("movl %0, %%fs:0" : : "r"(registration.next) : "memory");
}
#endif

#if defined(_WIN32) && defined(__i386__)
// A class as Delphi 2009 and later lay it out: its table of virtual methods, with a pointer to
// the table itself 88 bytes in front of it and one to the class's name, a length byte and the
// characters, 56 bytes in front.
struct DelphiClass {
    std::uintptr_t front[22];
    std::uintptr_t methods[1];
};
DelphiClass delphiClass;
const char delphiClassName[] = "\x12"
                               "EProgrammerOffline";
const std::uintptr_t* delphiObject[1];

// Raises the exception as Delphi's runtime does: the address raised at, then the object, then
// five registers.
void raiseDelphiException(bool forged) {
    delphiClass.front[0] = reinterpret_cast<std::uintptr_t>(delphiClass.methods);
    delphiClass.front[8] = reinterpret_cast<std::uintptr_t>(delphiClassName);
    delphiObject[0] = delphiClass.methods;
    const ULONG_PTR parameters[7] = {reinterpret_cast<ULONG_PTR>(&raiseDelphiException),
                                     forged ? ULONG_PTR(0x10)
                                            : reinterpret_cast<ULONG_PTR>(delphiObject)};
    RaiseException(0x0EEDFADE, EXCEPTION_NONCONTINUABLE, 7, parameters);
}
#endif

// Leaves the processor state changed as the behaviour says, as the last thing before the entry
// point returns, so that none of the library's own code runs with it.
void leaveStateChanged(const Behaviour& behaviour) {
    [[maybe_unused]] const std::string_view what = behaviour.what;
#if defined(__i386__) || defined(__x86_64__)
    if (what == "direction-flag") {
        asm volatile("std" ::: "memory");
    } else if (what == "x87-unmasked") {
        const std::uint16_t control = 0;
        asm volatile("fldcw %0" : : "m"(control));
    } else if (what == "mxcsr-unmasked") {
        const std::uint32_t mxcsr = 0x6000;
        asm volatile("ldmxcsr %0" : : "m"(mxcsr));
    }
#endif
#if defined(__GLIBC__)
    if (what == "trap-all")
        feenableexcept(FE_ALL_EXCEPT);
#endif
}

int overflowStack(int depth) {
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    if (recursionLimit != 0 && depth >= recursionLimit)
        return frame[0];
    return overflowStack(depth + 1) + frame[0];
}

// Does what the behaviour says, if it is one that any entry point can do; the entry point then
// answers, if it still can.
void misbehave(const Behaviour& behaviour) {
    const std::string_view what = behaviour.what;
    if (what == "bad-read") {
        static_cast<void>(*reinterpret_cast<volatile std::int32_t*>(faultingAddress));
    } else if (what == "divide-by-zero") {
        static volatile std::intptr_t quotient;
        quotient = faultingAddress / zero;
        static_cast<void>(quotient);
    } else if (what == "illegal-instruction") {
        __builtin_trap();
    } else if (what == "breakpoint") {
#if defined(__i386__) || defined(__x86_64__)
        asm volatile("int3");
#else
        __builtin_debugtrap();
#endif
    } else if (what == "stack-overflow") {
        overflowStack(0);
    } else if (what == "abort") {
        std::abort();
    } else if (what == "throw") {
        throw std::runtime_error("the programmer is offline");
    } else if (what == "exit") {
        std::exit(number(behaviour));
    } else if (what == "exit-process") {
#ifdef _WIN32
        ExitProcess(static_cast<UINT>(number(behaviour)));
#else
        std::exit(number(behaviour));
#endif
    } else if (what == "_exit") {
        _exit(number(behaviour));
    } else if (what == "quick_exit") {
#ifdef _WIN32
        std::exit(number(behaviour));
#else
        std::quick_exit(number(behaviour));
#endif
    } else if (what == "terminate-process") {
#ifdef _WIN32
        TerminateProcess(OpenProcess(PROCESS_TERMINATE, FALSE, GetCurrentProcessId()),
                         static_cast<UINT>(number(behaviour)));
#else
        std::exit(number(behaviour));
#endif
    } else if (what == "exit-looked-up") {
        lookedUp<void (*)(int)>(runtimeLibrary, "exit")(number(behaviour));
    } else if (what == "exit-process-looked-up") {
#ifdef _WIN32
        lookedUp<void(WINAPI*)(UINT)>("kernel32.dll",
                                      "ExitProcess")(static_cast<UINT>(number(behaviour)));
#else
        lookedUp<void (*)(int)>(runtimeLibrary, "exit")(number(behaviour));
#endif
    } else if (what == "raise") {
#ifdef _WIN32
        RaiseException(
            static_cast<DWORD>(std::strtoul(
                behaviour.argument.empty() ? "0" : behaviour.argument.data(), nullptr, 16)),
            0, 0, nullptr);
#endif
    } else if (what == "raise-delphi") {
#if defined(_WIN32) && defined(__i386__)
        raiseDelphiException(behaviour.argument == "forged");
#endif
    } else if (what == "debug-output") {
#ifdef _WIN32
        // Raises an exception of its own and handles it.
        OutputDebugStringA("the misbehaving library says hello\n");
#endif
    } else if (what == "slow") {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } else if (what == "message-box") {
        misbehaving::showOwnMessageBox();
    } else if (what == "pump-messages") {
        misbehaving::pumpMessages(number(behaviour), false);
    } else if (what == "pump-eating-quit") {
        misbehaving::pumpMessages(number(behaviour), true);
    } else if (what == "direction-flag" && behaviour.argument == "fault") {
#if defined(__i386__) || defined(__x86_64__)
        asm volatile("std" ::: "memory");
#endif
        static_cast<void>(*reinterpret_cast<volatile std::int32_t*>(faultingAddress));
    } else if (what == "fault-in-handler") {
#if defined(_WIN32) && defined(__i386__)
        faultUnderFaultingHandler();
#endif
    }
}

// The answers of the entry points that take integers only.
std::int32_t answer(const char* name, std::int32_t a = 0, std::int32_t b = 0, std::int32_t c = 0) {
    const struct {
        const char* name;
        std::int32_t result;
    } answers[] = {
        {"QOpenZembra", a * 3},
        {"QCloseZembra", 11},
        {"QSetActiveLED", -a},
        {"QPoweronVdd", a + 2000},
        {"QPoweroffVdd", 12},
        {"QSetPins", a ^ 0xFF},
        {"QGetPins", 13},
        {"QShiftByte", a * 100 + b},
        {"QShiftByte_OutIn", a * 10000 + b * 100 + c},
        {"QCheckGoButton", 14},
        {"QCheckSupplyVoltage", -123456},
    };
    for (const auto& entry : answers)
        if (std::strcmp(entry.name, name) == 0)
            return entry.result;
    return 0;
}

// One call of the entry point name, made as Call{"QShiftByte"}(data, mode).
struct Call {
    const char* name;

    template <typename... Integers> std::int32_t operator()(Integers... arguments) const {
#if defined(__i386__) || defined(__x86_64__)
        std::uint32_t found = 0;
        asm volatile("stmxcsr %0" : "=m"(found));
#endif
        const Behaviour behaviour = behaviourOf(name);
#if defined(__i386__) || defined(__x86_64__)
        if (behaviour.what == "report-mxcsr")
            return static_cast<std::int32_t>(found);
#endif
        misbehave(behaviour);
        const std::int32_t result = answer(name, arguments...);
        leaveStateChanged(behaviour);
        return result;
    }

    std::int32_t operator()(std::int32_t* value) const {
        const Behaviour behaviour = behaviourOf(name);
        misbehave(behaviour);
        if (behaviour.what != "store-nothing")
            *value = 42;
        leaveStateChanged(behaviour);
        return 1;
    }

    std::int32_t operator()(std::uint32_t* list, std::int32_t capacity, std::int32_t* count) const {
        const Behaviour behaviour = behaviourOf(name);
        misbehave(behaviour);
        if (behaviour.what == "store-nothing")
            return 1;
        if (behaviour.what == "store-wrong") {
            switch (capacity) {
            case 2:
                *count = 5;
                list[0] = 0xA;
                list[1] = 0xB;
                return 1;
            case 3:
                list[0] = 0xA;
                return 1;
            case 4:
                *count = 3;
                list[0] = 0xA;
                list[2] = 0xC;
                list[3] = 0xD; // past the count, within the capacity
                return 1;
            default:
                *count = 1;
                if (capacity >= 1)
                    list[0] = 0xA;
                return 7;
            }
        }
        const std::int32_t past = behaviour.what == "overrun" ? number(behaviour) : 0;
        for (std::int32_t i = 0; i < capacity + past; ++i)
            list[i] = 0xF00000u + static_cast<std::uint32_t>(i);
        *count = capacity;
        return 1;
    }
};

} // namespace

extern "C" {

#ifdef MISBEHAVING_GREEDY
// QCloseZembra takes one argument more than it is given, so it removes 4 bytes too many from the
// stack; the one made from the list is renamed out of the way.
MISBEHAVING_EXPORT std::int32_t MISBEHAVING_CALL QCloseZembra(std::int32_t) {
    return Call{"QCloseZembra"}();
}
#define QCloseZembra QCloseZembraAsListed
#endif

#define MISBEHAVING_ENTRY_POINT(name, parameters, arguments)                                       \
    MISBEHAVING_EXPORT std::int32_t MISBEHAVING_CALL name parameters {                             \
        return Call{#name} arguments;                                                              \
    }
ZEMBRA_ENTRY_POINTS(MISBEHAVING_ENTRY_POINT)
#undef MISBEHAVING_ENTRY_POINT

} // extern "C"
