#include "device/library_call_guard.h"

#include "device/fault_handlers.h"
#include "device/process_end_stop.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace zembra::device {

namespace guard_detail {

namespace {

thread_local GuardedCall* innermost = nullptr;

// Written when the guard is installed, so the exit hook needs no allocation.
char programNameForExit[256];

bool endReported = false;

} // namespace

// The platform's exit hooks run this on the thread that ends the process: inside a guarded call,
// the library ended it, and the call's name is all that can still be said. Said once, though
// exit() leads to more than one hook on Windows.
void reportCallThatEnded() {
    const GuardedCall* call = innermost;
    if (!call || endReported)
        return;
    endReported = true;
    char line[sizeof programNameForExit + 128];
    std::snprintf(line, sizeof line, "%s: the programmer library ended the process during %s\n",
                  programNameForExit, call->name);
    writeToStandardError(line);
}

GuardedCall::GuardedCall(const char* callName)
    : name(callName), platformState(currentPlatformState()), processorState_(), outer_(innermost) {
    innermost = this;
#if defined(_WIN32) && defined(__i386__)
    registration_ = {static_cast<ExceptionRegistration*>(platformState), exceptionHandler(), this};
    enterExceptionChain(&registration_);
#endif
}

GuardedCall::~GuardedCall() {
    leave();
}

// Done before the fault is thrown too: a LibraryFault that nothing catches ends in abort() before
// the destructor runs, and that abort() is none of the library's.
void GuardedCall::leave() {
    processorState_.restore();
#if defined(_WIN32) && defined(__i386__)
    enterExceptionChain(registration_.next);
#endif
    innermost = outer_;
}

void GuardedCall::raiseFault() {
    restoreAfterFault(*this);
    leave();
    const std::string ending = describeProcessEnd(fault);
    throw LibraryFault(std::string(name) + ": " + (ending.empty() ? describeFault(fault) : ending));
}

void GuardedCall::raiseThrown() {
    processorState_.restore();
    std::string what;
    try {
        throw;
    } catch (const std::exception& exception) {
        what = std::string("the library threw an exception: ") + exception.what();
    } catch (...) {
        what = "the library threw an exception that is no std::exception";
    }
    leave();
    throw LibraryFault(std::string(name) + ": " + what);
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

} // namespace zembra::device
