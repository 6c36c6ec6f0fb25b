#pragma once

#include "library_fault.h"

#include <csetjmp>
#include <cstdint>

#ifndef _WIN32
#include <setjmp.h>
#endif

namespace zembra {

// Installs, once per process, what guards calls of the programmer library: handlers that turn a
// hardware fault inside a guarded call into a LibraryFault, and an exit hook that says on standard
// error which call ended the process, should the library call exit(). A fault anywhere else goes
// to the handler that was there before, or crashes the program as it would have without them.
// The fault handlers run on an alternate stack, so a library that overflows the stack is caught
// too; it is set up for the calling thread.
void installLibraryCallGuard();

namespace guard_detail {

#ifdef _WIN32
using JumpBuffer = std::jmp_buf;
#else
using JumpBuffer = sigjmp_buf;
#endif

// A hardware fault as the handler saw it.
struct Fault {
    long kind = 0;              // the signal, or the exception code on Windows
    long detail = 0;            // the signal's code, or the kind of access on Windows
    std::uintptr_t address = 0; // the memory address involved, where there is one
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

    JumpBuffer jump;
    Fault fault;
    const char* const name;
    void* const platformState; // what the fault handling must restore, if anything

private:
    GuardedCall* const outer_;
};

// The innermost guarded call of this thread, or null.
GuardedCall* innermostGuardedCall();

} // namespace guard_detail

// Runs call(), one call of the library's entry point name. A hardware fault inside it becomes a
// LibraryFault thrown here. Needs installLibraryCallGuard() first.
template <typename Call> std::int32_t callGuarded(const char* name, const Call& call) {
    guard_detail::GuardedCall guarded(name);
#ifdef _WIN32
    if (setjmp(guarded.jump) != 0)
#else
    if (sigsetjmp(guarded.jump, 1) != 0)
#endif
        guarded.raiseFault();
    return call();
}

} // namespace zembra
