#include "library_call_guard.h"

#include "fault_handlers.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zembra {

namespace guard_detail {

namespace {

thread_local GuardedCall* innermost = nullptr;

// Written when the guard is installed, so the exit hook needs no allocation.
char programNameForExit[256];

// exit() runs this on the thread that called it: inside a guarded call, the library ended the
// process, and the call's name is all that can still be said.
void reportCallThatEnded() {
    if (const GuardedCall* call = innermost)
        std::fprintf(stderr, "%s: the programmer library ended the process during %s\n",
                     programNameForExit, call->name);
}

} // namespace

GuardedCall::GuardedCall(const char* callName)
    : name(callName), platformState(currentPlatformState()), outer_(innermost) {
    innermost = this;
}

GuardedCall::~GuardedCall() {
    innermost = outer_;
}

void GuardedCall::raiseFault() {
    restoreAfterFault(*this);
    throw LibraryFault(std::string(name) + ": " + describeFault(fault));
}

GuardedCall* innermostGuardedCall() {
    return innermost;
}

std::string atAddress(std::uintptr_t address) {
    char text[2 + 2 * sizeof address + 1];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(address));
    return std::string(" at address ") + text;
}

} // namespace guard_detail

void installLibraryCallGuard() {
    [[maybe_unused]] static const bool installed = [] {
        std::snprintf(guard_detail::programNameForExit, sizeof guard_detail::programNameForExit,
                      "%s", guard_detail::programName().c_str());
        guard_detail::installFaultHandlers();
        std::atexit(guard_detail::reportCallThatEnded);
        return true;
    }();
}

} // namespace zembra
