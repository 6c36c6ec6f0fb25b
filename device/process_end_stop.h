#pragma once

#include "device/library_call_guard.h"

#include <string>

namespace zembra::device {

// Told of every attempt of a library bound in this module to end the process through one of the
// functions redirected (see stopProcessEndsIn), before the attempt is stopped or goes on, with
// the function and its status, e.g. "exit 7". The tracer writes it into its trace; null: no one.
using ProcessEndWatcher = void (*)(const std::string& attempt);
void watchProcessEnds(ProcessEndWatcher watcher);

namespace guard_detail {

// The functions through which a library may end the process that are stopped inside a guarded
// call: each redirected entry of the library's own import tables leads here instead.
enum class ProcessEnd {
    exit,
    underscoreExit,
    capitalExit,
    quickExit,
    exitProcess,
    terminateProcess
};

// Redirects, in the loaded library of the platform's handle, the entries of its import tables
// for the functions that end the process (on Linux exit, _exit, _Exit and quick_exit; on Windows
// ExitProcess, exit, _exit and TerminateProcess) to ones of this module. Inside a guarded call
// they jump back out of it, and the call raises a LibraryFault that says how the library tried to
// end the process; outside one they call the function through this module's own import, so a
// library bound by another one (the tracer's target) reaches that one's. Done once, when the
// library is bound: calls cost nothing more.
void stopProcessEndsIn(void* libraryHandle);

// The kind of Fault that stands for an attempt to end the process: it is no signal's number, and
// RaiseException clears bit 28 of every code it raises.
constexpr long processEndAttempted = 0x10455854;

// Tells the watcher of an attempt, and, inside a guarded call, records it as the call's fault and
// returns the call, for the platform to jump back out of; null outside one.
GuardedCall* recordProcessEnd(ProcessEnd how, long status);

// The fault in words, "the library tried to end the process (ExitProcess 7)", or empty when it is
// no recorded attempt.
std::string describeProcessEnd(const Fault& fault);

} // namespace guard_detail

} // namespace zembra::device
