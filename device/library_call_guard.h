#pragma once

#include "device/library_fault.h"
#include "device/processor_state.h"

#include <csetjmp>
#include <cstdint>

#ifndef _WIN32
#include <setjmp.h>
#include <signal.h>
#endif

namespace zembra::device {

// Installs, once per process, what guards calls of the programmer library: handlers that turn a
// fault inside a guarded call into a LibraryFault, and an exit hook that says on standard error
// which call ended the process, should the library end it in a way that is not stopped (the
// functions it imports that end the process are, see process_end_stop.h).
// A fault anywhere else goes to the handler that was there before, or crashes the program as it
// would have without them. On Linux the handlers take the hardware faults, int3 and abort(), and
// run on an alternate stack, set up for the calling thread, so a library that overflows the stack
// is caught too. On Windows every exception the library leaves unhandled is taken: hardware
// faults, a stack overflow (after which the thread's stack guard is made whole again), int3 and
// any software exception code, that of a C++ runtime's exceptions among them; a fault inside the
// library's own exception handler; and abort(). After every call, however it ended, the
// direction flag and the floating-point settings are the program's own again.
void installLibraryCallGuard();

namespace guard_detail {

#ifdef _WIN32
using JumpBuffer = std::jmp_buf;
#else
using JumpBuffer = sigjmp_buf;
#endif

// A fault as the handler saw it.
struct Fault {
    long kind = 0;              // the signal, or the exception code on Windows
    long detail = 0;            // the signal's code, the kind of access, the bytes left on the
                                // stack or the code of a fault inside the library's own
                                // exception handler on Windows
    std::uintptr_t address = 0; // the memory address involved, where there is one
#ifdef _WIN32
    // The exception's first parameters, from which a foreign runtime's exception is named.
    unsigned long parameterCount = 0;
    std::uintptr_t parameters[4] = {};
#else
    sigset_t mask; // the signal mask of the interrupted call, restored after the jump back
#endif
};

class GuardedCall;

// The exception registration record that puts a guarded call into the thread's chain of
// structured exception handlers on 32-bit Windows, so that the handler sees exactly the
// exceptions that the library's own frames leave unhandled.
struct ExceptionRegistration {
    ExceptionRegistration* next;
    void* handler;
    GuardedCall* call;
};

// One guarded call in progress on this thread. Such calls form a chain, innermost first, which the
// handlers consult to find where to resume.
class GuardedCall {
public:
    explicit GuardedCall(const char* name);
    ~GuardedCall();
    GuardedCall(const GuardedCall&) = delete;
    GuardedCall& operator=(const GuardedCall&) = delete;

    // Called where the handler resumed: restores what the fault left behind and throws the
    // LibraryFault that names the call and the fault.
    [[noreturn]] void raiseFault();

    // Called in a handler of the exception the library threw: throws the LibraryFault that names
    // the call and the exception.
    [[noreturn]] void raiseThrown();

    JumpBuffer jump;
    Fault fault;
    const char* const name;
    void* const platformState; // what the fault handling must restore, if anything

private:
    // Takes the call out of the chains of calls and of exception handlers, and gives the program
    // its processor state back; done once or more.
    void leave();

    const ProcessorState processorState_;
    GuardedCall* const outer_;
#if defined(_WIN32) && defined(__i386__)
    ExceptionRegistration registration_;
#endif
};

// The innermost guarded call of this thread, or null.
GuardedCall* innermostGuardedCall();

} // namespace guard_detail

// Runs call(), one call of the library's entry point name. A fault inside it, or a C++ exception
// thrown out of it, becomes a LibraryFault thrown here. Needs installLibraryCallGuard() first.
template <typename Call> std::int32_t callGuarded(const char* name, const Call& call) {
    guard_detail::GuardedCall guarded(name);
#ifdef _WIN32
    if (setjmp(guarded.jump) != 0)
#else
    // The signal mask is left out of the jump buffer, which saves a system call on every call; the
    // fault handling restores it instead.
    if (sigsetjmp(guarded.jump, 0) != 0)
#endif
        guarded.raiseFault();
    try {
        return call();
    } catch (const LibraryFault&) {
        throw;
    } catch (...) {
        guarded.raiseThrown();
    }
}

} // namespace zembra::device
