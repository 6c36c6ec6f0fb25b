// Every exception that the library leaves unhandled reaches the handler a guarded call puts into
// the thread's chain of structured exception handlers, behind the library's own frames: hardware
// faults, a stack overflow, int3, any software exception (a C++ runtime's among them). The handler
// lets the dispatcher finish and resume, on a stack of its own, in a small function that jumps
// back to the call's start, where the fault is thrown as an error; anywhere else the exception
// goes on its usual way. An exception raised inside one of the library's own exception handlers
// never gets that far: the dispatcher gives it to the faulting handler again, which faults again,
// until the stack is used up. A vectored handler, which sees every exception before any handler
// of the chain does, takes it instead. abort(), which the C runtime makes a signal, is taken by a
// handler of that signal in the same way. A process that ends during a guarded call is seen by the
// callback of a fiber-local slot, which the system runs as the process ends whichever way it is
// ended.

#include "device/fault_handlers.h"

#include "device/calling_convention.h"
#include "device/foreign_exception.h"

#include <windows.h>

#include <float.h>
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace zembra::device::guard_detail {

namespace {

bool isFloatingPoint(DWORD code) {
    switch (code) {
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_FLT_UNDERFLOW:
        return true;
    default:
        return false;
    }
}

// Where the jump back starts from. After a stack overflow the thread's own stack has no room left
// below the fault, and above it lie the frames the jump returns to, so it is a stack apart; calls
// come from one thread at a time. It is allocated with the handlers, its pages untouched until a
// fault, rather than kept in the executable's zeroed data, where it would add its size to the
// program's image and move everything the process maps after it. Without it, the handlers take
// nothing and a fault goes its usual way.
constexpr SIZE_T resumeStackSize = 64 * 1024;
char* resumeStackTop = nullptr;
GuardedCall* resuming = nullptr;

// Runs in place of the faulting instruction once the dispatcher is done, so the jump back leaves
// from plain code rather than from inside the exception dispatch.
[[noreturn]] void resumeAtCallStart() {
    std::longjmp(resuming->jump, 1);
}

// The kind of fault that stands for abort(), which the C runtime turns into the signal SIGABRT
// rather than an exception: a C++ exception thrown out of a library with a C++ runtime of its own
// ends in abort() too.
constexpr DWORD abortCalled = 0xE0414254;

// The kind of fault that stands for one inside the library's own exception handler; the fault
// itself is kept as its detail.
constexpr DWORD faultInsideHandler = 0xE0484E44;

// The direction flag of EFLAGS, which the library may have left set when it faulted.
constexpr DWORD directionFlag = 0x400;

void (*previousAbortHandler)(int) = SIG_DFL;

// The C runtime takes the handler away before it runs it; it is put back each time.
void onAbort(int signal) {
    GuardedCall* call = innermostGuardedCall();
    if (!call) {
        ::signal(SIGABRT, previousAbortHandler);
        raise(signal);
        return;
    }
    ::signal(SIGABRT, onAbort);
    call->fault.kind = static_cast<long>(abortCalled);
    std::longjmp(call->jump, 1);
}

void recordFault(GuardedCall& call, const EXCEPTION_RECORD& record) {
    call.fault.kind = static_cast<long>(record.ExceptionCode);
    if ((record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION ||
         record.ExceptionCode == EXCEPTION_IN_PAGE_ERROR) &&
        record.NumberParameters >= 2) {
        call.fault.detail = static_cast<long>(record.ExceptionInformation[0]);
        call.fault.address = static_cast<std::uintptr_t>(record.ExceptionInformation[1]);
    } else if (record.ExceptionCode == stackMismatchException && record.NumberParameters >= 1) {
        call.fault.detail = static_cast<long>(record.ExceptionInformation[0]);
    } else {
        call.fault.address = reinterpret_cast<std::uintptr_t>(record.ExceptionAddress);
    }
    call.fault.parameterCount = record.NumberParameters;
    for (DWORD i = 0; i < record.NumberParameters && i < 4; ++i)
        call.fault.parameters[i] = static_cast<std::uintptr_t>(record.ExceptionInformation[i]);
}

#if defined(__i386__)
// Has the dispatcher resume execution in resumeAtCallStart, on the stack kept for it, with the
// direction flag clear, as compiled code expects it.
void resumeAtCallStartOf(GuardedCall& call, CONTEXT& context) {
    resuming = &call;
    context.Esp = reinterpret_cast<DWORD>(resumeStackTop) - sizeof(DWORD);
    context.Eip = reinterpret_cast<DWORD>(&resumeAtCallStart);
    context.EFlags &= ~directionFlag;
}

EXCEPTION_DISPOSITION __cdecl onException(EXCEPTION_RECORD* record, void* frame, CONTEXT* context,
                                          void*) {
    if ((record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) || !resumeStackTop)
        return ExceptionContinueSearch;
    GuardedCall* call = static_cast<ExceptionRegistration*>(frame)->call;
    recordFault(*call, *record);
    resumeAtCallStartOf(*call, *context);
    // Execution goes on, though not where the exception was raised; a C++ runtime raises its
    // exceptions as ones that may not go on.
    record->ExceptionFlags &= ~DWORD(EXCEPTION_NONCONTINUABLE);
    return ExceptionContinueExecution;
}

// While the dispatcher runs a handler of the chain, it puts a record of its own at the chain's
// head, whose handler answers an exception raised inside that handler. That handler is found
// once, as the guard is installed, by raising an exception that a handler of ours looks at.
void* dispatcherNestedHandler = nullptr;
constexpr DWORD probeException = 0xE0505242;

EXCEPTION_DISPOSITION __cdecl onProbe(EXCEPTION_RECORD* record, void* frame, CONTEXT*, void*) {
    if (record->ExceptionCode != probeException ||
        (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)))
        return ExceptionContinueSearch;
    auto* head = static_cast<ExceptionRegistration*>(currentPlatformState());
    if (head != frame)
        dispatcherNestedHandler = head->handler;
    return ExceptionContinueExecution;
}

void findDispatcherNestedHandler() {
    ExceptionRegistration probe = {static_cast<ExceptionRegistration*>(currentPlatformState()),
                                   reinterpret_cast<void*>(&onProbe), nullptr};
    enterExceptionChain(&probe);
    RaiseException(probeException, 0, 0, nullptr);
    enterExceptionChain(probe.next);
}

// Whether a record of the chain lies where records can: aligned, within the thread's stack.
bool onThreadStack(const ExceptionRegistration* record) {
    std::uintptr_t base = 0;
    std::uintptr_t limit = 0;
    asm volatile("movl %%fs:4, %0\n\tmovl %%fs:8, %1" : "=r"(base), "=r"(limit));
    const auto address = reinterpret_cast<std::uintptr_t>(record);
    return address % 4 == 0 && address >= limit && address + sizeof *record <= base;
}

// Takes an exception raised inside a handler that the library's frames put into the chain during
// a guarded call: the chain then holds, above the call's own record, the dispatcher's record for
// a handler it runs. Left alone where the handler has handlers of its own above that record,
// which may take it, unless it is the second such exception in a row.
LONG CALLBACK onExceptionInsideHandler(EXCEPTION_POINTERS* pointers) {
    if (!dispatcherNestedHandler || !resumeStackTop || !innermostGuardedCall())
        return EXCEPTION_CONTINUE_SEARCH;
    auto* const head = static_cast<ExceptionRegistration*>(currentPlatformState());
    int dispatches = 0;
    bool directly = false;
    for (ExceptionRegistration* record = head; onThreadStack(record); record = record->next) {
        if (record->handler == exceptionHandler()) {
            if (dispatches == 0 || (!directly && dispatches < 2))
                return EXCEPTION_CONTINUE_SEARCH;
            GuardedCall& call = *record->call;
            recordFault(call, *pointers->ExceptionRecord);
            call.fault.detail = call.fault.kind;
            call.fault.kind = static_cast<long>(faultInsideHandler);
            resumeAtCallStartOf(call, *pointers->ContextRecord);
            return EXCEPTION_CONTINUE_EXECUTION;
        }
        if (record->handler == dispatcherNestedHandler) {
            directly = directly || record == head;
            ++dispatches;
        }
    }
    return EXCEPTION_CONTINUE_SEARCH;
}
#else
// Without a chain of handlers on the stack, a vectored handler takes the hardware faults.
LONG CALLBACK onVectoredException(EXCEPTION_POINTERS* pointers) {
    GuardedCall* call = innermostGuardedCall();
    const DWORD code = pointers->ExceptionRecord->ExceptionCode;
    if (!call || !resumeStackTop || (code & 0xF0000000) != 0xC0000000)
        return EXCEPTION_CONTINUE_SEARCH;
    recordFault(*call, *pointers->ExceptionRecord);
    resuming = call;
    CONTEXT& context = *pointers->ContextRecord;
    context.Rsp = reinterpret_cast<DWORD64>(resumeStackTop) - sizeof(DWORD64);
    context.Rip = reinterpret_cast<DWORD64>(&resumeAtCallStart);
    context.EFlags &= ~directionFlag;
    return EXCEPTION_CONTINUE_EXECUTION;
}
#endif

// After a stack overflow the guard page the system keeps below the used stack is used up: a
// second overflow would end the process. It is put back just above the stack's last pages, as the
// C runtime's _resetstkoflw does.
void restoreStackGuard() {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const std::uintptr_t page = system.dwPageSize;
    volatile char here = 0;
    MEMORY_BASIC_INFORMATION region;
    if (!VirtualQuery(const_cast<char*>(&here), &region, sizeof region))
        return;
    char* const base = static_cast<char*>(region.AllocationBase);
    char* const highest =
        reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(&here) & ~(page - 1)) - page);
    if (!VirtualQuery(base, &region, sizeof region))
        return;
    char* guard = base;
    if (region.State == MEM_RESERVE)
        guard += region.RegionSize; // the lowest page in use
    if (guard < base + 2 * page)
        guard = base + 2 * page;
    if (guard > highest)
        return;
    DWORD previous = 0;
    if (VirtualAlloc(guard, page, MEM_COMMIT, PAGE_READWRITE))
        VirtualProtect(guard, page, PAGE_READWRITE | PAGE_GUARD, &previous);
}

std::string hexadecimal(unsigned long number) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", number);
    return text;
}

// Fiber-local data are let go, and this is run, as the thread ends, and as the process ends on the
// thread that ends it (ExitProcess, or exit(), which calls it), before any library is told.
void WINAPI onThreadDataEnd(void*) {
    reportCallThatEnded();
}

} // namespace

void installFaultHandlers() {
    if (void* stack =
            VirtualAlloc(nullptr, resumeStackSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE))
        resumeStackTop = static_cast<char*>(stack) + resumeStackSize;
    previousAbortHandler = signal(SIGABRT, onAbort);
    if (previousAbortHandler == SIG_ERR)
        previousAbortHandler = SIG_DFL;
    const DWORD slot = FlsAlloc(onThreadDataEnd);
    if (slot != FLS_OUT_OF_INDEXES)
        FlsSetValue(slot, reinterpret_cast<void*>(1));
#if defined(__i386__)
    findDispatcherNestedHandler();
    AddVectoredExceptionHandler(1, onExceptionInsideHandler);
#else
    AddVectoredExceptionHandler(1, onVectoredException);
#endif
}

// The head of the thread's chain of structured exception handlers: the library's own frames,
// which the jump back leaves behind, must not stay in it.
// It is the first word of the thread's information block, at fs:0; read and written directly,
// since the compiler takes NtCurrentTeb()'s segment read for an access out of bounds.
void* currentPlatformState() {
#if defined(__i386__)
    void* head = nullptr;
    asm volatile("movl %%fs:0, %0" : "=r"(head));
    return head;
#else
    return nullptr;
#endif
}

#if defined(__i386__)
void* exceptionHandler() {
    return reinterpret_cast<void*>(&onException);
}

void enterExceptionChain(ExceptionRegistration* head) {
    asm volatile("movl %0, %%fs:0" : : "r"(head) : "memory");
}
#endif

void restoreAfterFault(const GuardedCall& call) {
#if defined(__i386__)
    enterExceptionChain(static_cast<ExceptionRegistration*>(call.platformState));
#endif
    // A fault inside the library's handler leaves behind what that fault would.
    const DWORD kind = static_cast<DWORD>(call.fault.kind);
    const DWORD code = kind == faultInsideHandler ? static_cast<DWORD>(call.fault.detail) : kind;
    if (isFloatingPoint(code))
        _fpreset();
    if (code == EXCEPTION_STACK_OVERFLOW)
        restoreStackGuard();
}

namespace {

// A software exception by the runtime that raised it, the code kept for whoever knows it better.
std::string describeSoftwareException(const Fault& fault) {
    const DWORD code = static_cast<DWORD>(fault.kind);
    const std::string number = " (exception " + hexadecimal(code) + ")";
    switch (code) {
    case msvcExceptionCode: {
        const std::string type = msvcThrownType(fault.parameters, fault.parameterCount);
        return "the library threw a C++ exception of Microsoft's runtime" +
               (type.empty() ? std::string() : ", " + type) + number;
    }
    case delphiExceptionCode: {
        const std::string type = delphiClassName(fault.parameters, fault.parameterCount);
        return "the library raised a Delphi exception" +
               (type.empty() ? std::string() : ", " + type) + number;
    }
    case 0xE0434352:
    case 0xE0434F4D:
        return "the library raised an exception of the .NET runtime" + number;
    case 0xC0000409:
        return "the library stopped itself: it found its stack overwritten or asked to end at "
               "once" +
               number;
    case 0xC0000374:
        return "the library's heap is corrupted" + number;
    case 0xC0000417:
        return "the library passed an invalid argument to its C runtime" + number;
    case 0xC0000008:
        return "the library used an invalid handle" + number;
    case 0xC0000025:
        return "the library went on after an exception that may not be continued" + number;
    case 0xC0000026:
        return "an exception handler of the library gave an invalid answer" + number;
    case 0x80000001:
        return "the library touched a guard page" + atAddress(fault.address) + number;
    default:
        return "the library raised exception " + hexadecimal(code);
    }
}

} // namespace

std::string describeFault(const Fault& fault) {
    const std::string at = atAddress(fault.address);
    const DWORD code = static_cast<DWORD>(fault.kind);
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
        return "invalid memory access" + at;
    case EXCEPTION_IN_PAGE_ERROR:
        return "memory that could not be read in" + at;
    case EXCEPTION_DATATYPE_MISALIGNMENT:
        return "misaligned memory access" + at;
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
        return "array bounds exceeded" + at;
    case EXCEPTION_ILLEGAL_INSTRUCTION:
        return "illegal instruction" + at;
    case EXCEPTION_PRIV_INSTRUCTION:
        return "privileged instruction" + at;
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
        return "integer division by zero";
    case EXCEPTION_INT_OVERFLOW:
        return "integer overflow";
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
        return "floating-point division by zero";
    case EXCEPTION_FLT_INVALID_OPERATION:
        return "invalid floating-point operation";
    case EXCEPTION_FLT_OVERFLOW:
        return "floating-point overflow";
    case EXCEPTION_FLT_UNDERFLOW:
        return "floating-point underflow";
    case EXCEPTION_FLT_INEXACT_RESULT:
        return "inexact floating-point result";
    case EXCEPTION_FLT_DENORMAL_OPERAND:
        return "denormal floating-point operand";
    case EXCEPTION_FLT_STACK_CHECK:
        return "floating-point stack overflow or underflow";
    case EXCEPTION_STACK_OVERFLOW:
        return "stack overflow";
    case EXCEPTION_BREAKPOINT:
        return "breakpoint" + at;
    case abortCalled:
        return "the library called abort";
    case faultInsideHandler: {
        Fault inside = fault;
        inside.kind = fault.detail;
        inside.detail = 0;
        return "the library faulted inside its own exception handler (" + describeFault(inside) +
               ")";
    }
    case stackMismatchException: {
        const long left = fault.detail;
        return "the library does not use the __stdcall calling convention (it " +
               (left > 0 ? "left " + std::to_string(left) + " bytes on the stack"
                         : "removed " + std::to_string(-left) + " bytes too many from the stack") +
               ")";
    }
    default:
        return describeSoftwareException(fault);
    }
}

void writeToStandardError(const char* line) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line, static_cast<DWORD>(std::strlen(line)), &written,
              nullptr);
}

// The executable's file name without folder and extension.
std::string programName() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name(path, length < MAX_PATH ? length : 0);
    const std::size_t folder = name.find_last_of("\\/");
    if (folder != std::string::npos)
        name.erase(0, folder + 1);
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name.empty() ? "program" : name;
}

} // namespace zembra::device::guard_detail
