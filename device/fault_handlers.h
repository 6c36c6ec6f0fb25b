#pragma once

#include "library_call_guard.h"

#include <string>

// The platform's half of the library call guard.
namespace zembra::guard_detail {

// Installs the fault handlers and the alternate stack; called once.
void installFaultHandlers();

// What the platform needs restored after a fault, taken when a guarded call starts.
void* currentPlatformState();

// Restores it, and anything else the fault left behind, once execution is back in the caller.
void restoreAfterFault(const GuardedCall& call);

// The fault in plain words, e.g. "invalid memory access at address 0x10".
std::string describeFault(const Fault& fault);

// The end of a fault's description that names its address, " at address 0x10"; shared by both
// platforms.
std::string atAddress(std::uintptr_t address);

// The program's name for messages on standard error.
std::string programName();

} // namespace zembra::guard_detail
