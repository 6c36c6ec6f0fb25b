// Hardware faults, int3 and abort() arrive as signals. Inside a guarded call the handler jumps
// back to the call's start, where the fault is thrown as an error; anywhere else it hands the
// signal on unchanged.

#include "device/fault_handlers.h"

#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace zembra::device::guard_detail {

namespace {

constexpr int faultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT};
constexpr int faultSignalCount = sizeof faultSignals / sizeof faultSignals[0];

struct sigaction previousActions[faultSignalCount];

// Large enough for the handler and whatever the C library does in siglongjmp.
alignas(16) char alternateStack[64 * 1024];

// Gives the signal to the handler that was installed before ours; where there was none, the
// default action ends the process just as it would have without ours.
void passOn(int signal, siginfo_t* info, void* context) {
    for (int i = 0; i < faultSignalCount; ++i) {
        if (faultSignals[i] != signal)
            continue;
        const struct sigaction& previous = previousActions[i];
        if ((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction) {
            previous.sa_sigaction(signal, info, context);
            return;
        }
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler != SIG_DFL &&
            previous.sa_handler != SIG_IGN) {
            previous.sa_handler(signal);
            return;
        }
    }
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    // A fault raised by an instruction happens again on return, now with the default action; a
    // signal sent by someone, and the trap of an int3 already passed, are raised again.
    if (info->si_code <= 0 || signal == SIGTRAP)
        raise(signal);
}

void onFault(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    GuardedCall* call = innermostGuardedCall();
    // A signal sent with kill() or raise() is no fault of an instruction inside the call, unless
    // it is the library's own abort().
    const bool aborted = signal == SIGABRT && info->si_code <= 0 && info->si_pid == getpid();
    if (!call || (info->si_code <= 0 && !aborted)) {
        passOn(signal, info, context);
        errno = savedErrno;
        return;
    }
    call->fault.kind = signal;
    call->fault.detail = info->si_code;
    call->fault.address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    call->fault.mask = static_cast<const ucontext_t*>(context)->uc_sigmask;
    siglongjmp(call->jump, 1);
}

} // namespace

void installFaultHandlers() {
    stack_t current = {};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t ours = {};
        ours.ss_sp = alternateStack;
        ours.ss_size = sizeof alternateStack;
        sigaltstack(&ours, nullptr);
    }
    struct sigaction action = {};
    action.sa_sigaction = onFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < faultSignalCount; ++i)
        sigaction(faultSignals[i], &action, &previousActions[i]);
}

void* currentPlatformState() {
    return nullptr;
}

// The jump back kept the handler's mask, which blocks the signal that was caught.
void restoreAfterFault(const GuardedCall& call) {
    sigprocmask(SIG_SETMASK, &call.fault.mask, nullptr);
}

std::string describeFault(const Fault& fault) {
    const std::string at = atAddress(fault.address);
    switch (fault.kind) {
    case SIGSEGV:
        return "invalid memory access" + at;
    case SIGBUS:
        switch (fault.detail) {
        case BUS_ADRALN:
            return "misaligned memory access" + at;
        case BUS_ADRERR:
            return "access to memory that does not exist" + at;
        default:
            return "hardware memory error" + at;
        }
    case SIGILL:
        switch (fault.detail) {
        case ILL_PRVOPC:
        case ILL_PRVREG:
            return "privileged instruction" + at;
        default:
            return "illegal instruction" + at;
        }
    case SIGFPE:
        switch (fault.detail) {
        case FPE_INTDIV:
            return "integer division by zero";
        case FPE_INTOVF:
            return "integer overflow";
        case FPE_FLTDIV:
            return "floating-point division by zero";
        default:
            return "floating-point fault";
        }
    case SIGTRAP:
        return "breakpoint";
    case SIGABRT:
        return "the library called abort";
    default:
        return "signal " + std::to_string(fault.kind);
    }
}

void writeToStandardError(const char* line) {
    std::fputs(line, stderr);
}

std::string programName() {
    return ::program_invocation_short_name ? ::program_invocation_short_name : "program";
}

} // namespace zembra::device::guard_detail
