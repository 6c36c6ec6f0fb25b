#pragma once

#include "device/library_call_guard.h"

#include <string>

// The platform's half of the library call guard.
namespace zembra::device::guard_detail {

// Installs the fault handlers and the alternate stack, and on Windows the hook that sees the
// process end; called once.
void installFaultHandlers();

// What the platform needs restored after a fault, taken when a guarded call starts: on 32-bit
// Windows the head of the thread's exception handler chain.
void* currentPlatformState();

#if defined(_WIN32) && defined(__i386__)
// The handler a guarded call puts into the chain, and making a record the chain's head.
void* exceptionHandler();
void enterExceptionChain(ExceptionRegistration* head);
#endif

// Restores it, and anything else the fault left behind, once execution is back in the caller.
void restoreAfterFault(const GuardedCall& call);

// The fault in plain words, e.g. "invalid memory access at address 0x10".
std::string describeFault(const Fault& fault);

// The end of a fault's description that names its address, " at address 0x10"; shared by both
// platforms.
std::string atAddress(std::uintptr_t address);

// The program's name for messages on standard error.
std::string programName();

// Says that the process ends during the innermost guarded call, if there is one; run by the exit
// hooks.
void reportCallThatEnded();

// Writes a line on standard error without the C library's buffers, which may be gone by then.
void writeToStandardError(const char* line);

} // namespace zembra::device::guard_detail
