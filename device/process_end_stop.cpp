#include "device/process_end_stop.h"

#include <cstdint>

namespace zembra::device {

namespace {

ProcessEndWatcher processEndWatcher = nullptr;

// By ProcessEnd.
constexpr const char* functionNames[] = {"exit",       "_exit",       "_Exit",
                                         "quick_exit", "ExitProcess", "TerminateProcess"};
constexpr std::uintptr_t functionCount = sizeof functionNames / sizeof functionNames[0];

std::string attemptText(std::uintptr_t how, long status) {
    const bool windowsStatus = how == std::uintptr_t(guard_detail::ProcessEnd::exitProcess) ||
                               how == std::uintptr_t(guard_detail::ProcessEnd::terminateProcess);
    // The system's functions take an unsigned status, the C runtime's an int.
    return std::string(functionNames[how]) + ' ' +
           (windowsStatus ? std::to_string(static_cast<std::uint32_t>(status))
                          : std::to_string(status));
}

} // namespace

void watchProcessEnds(ProcessEndWatcher watcher) {
    processEndWatcher = watcher;
}

namespace guard_detail {

GuardedCall* recordProcessEnd(ProcessEnd how, long status) {
    if (processEndWatcher)
        processEndWatcher(attemptText(std::uintptr_t(how), status));
    GuardedCall* call = innermostGuardedCall();
    if (!call)
        return nullptr;
    call->fault.kind = processEndAttempted;
    call->fault.detail = status;
    call->fault.address = std::uintptr_t(how);
    return call;
}

std::string describeProcessEnd(const Fault& fault) {
    if (fault.kind != processEndAttempted || fault.address >= functionCount)
        return {};
    return "the library tried to end the process (" + attemptText(fault.address, fault.detail) +
           ")";
}

} // namespace guard_detail

} // namespace zembra::device
