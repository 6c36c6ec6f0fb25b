// Hardware faults arrive as exceptions, seen first by a vectored handler. Inside a guarded call the
// handler lets the dispatcher finish and resume in a small function that jumps back to the call's
// start, where the fault is thrown as an error; anywhere else the exception goes on its usual way.

#include "fault_handlers.h"

#include <windows.h>

#include <float.h>

#include <string>

namespace zembra::guard_detail {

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

bool isHardwareFault(DWORD code) {
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
        return true;
    default:
        return isFloatingPoint(code);
    }
}

// Runs in place of the faulting instruction once the dispatcher is done, so the jump back leaves
// from plain code rather than from inside the exception dispatch.
[[noreturn]] void resumeAtCallStart() {
    std::longjmp(innermostGuardedCall()->jump, 1);
}

LONG CALLBACK onException(EXCEPTION_POINTERS* pointers) {
    GuardedCall* call = innermostGuardedCall();
    const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
    if (!call || !isHardwareFault(record.ExceptionCode))
        return EXCEPTION_CONTINUE_SEARCH;

    call->fault.kind = static_cast<long>(record.ExceptionCode);
    if ((record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION ||
         record.ExceptionCode == EXCEPTION_IN_PAGE_ERROR) &&
        record.NumberParameters >= 2) {
        call->fault.detail = static_cast<long>(record.ExceptionInformation[0]);
        call->fault.address = static_cast<std::uintptr_t>(record.ExceptionInformation[1]);
    } else {
        call->fault.address = reinterpret_cast<std::uintptr_t>(record.ExceptionAddress);
    }

    // Resume below the faulting frame, on a stack aligned as a function expects on entry.
    CONTEXT& context = *pointers->ContextRecord;
#if defined(__i386__) || defined(_M_IX86)
    context.Esp = ((context.Esp - 1024) & ~DWORD(15)) - sizeof(DWORD);
    context.Eip = reinterpret_cast<DWORD>(&resumeAtCallStart);
#else
    context.Rsp = ((context.Rsp - 1024) & ~DWORD64(15)) - sizeof(DWORD64);
    context.Rip = reinterpret_cast<DWORD64>(&resumeAtCallStart);
#endif
    return EXCEPTION_CONTINUE_EXECUTION;
}

} // namespace

void installFaultHandlers() {
    AddVectoredExceptionHandler(1, onException);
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
#elif defined(_M_IX86)
    return reinterpret_cast<NT_TIB*>(NtCurrentTeb())->ExceptionList;
#else
    return nullptr;
#endif
}

void restoreAfterFault(const GuardedCall& call) {
#if defined(__i386__)
    asm volatile("movl %0, %%fs:0" : : "r"(call.platformState) : "memory");
#elif defined(_M_IX86)
    reinterpret_cast<NT_TIB*>(NtCurrentTeb())->ExceptionList =
        static_cast<EXCEPTION_REGISTRATION_RECORD*>(call.platformState);
#endif
    if (isFloatingPoint(static_cast<DWORD>(call.fault.kind)))
        _fpreset();
}

std::string describeFault(const Fault& fault) {
    const std::string at = atAddress(fault.address);
    switch (static_cast<DWORD>(fault.kind)) {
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
    default:
        return "floating-point fault";
    }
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

} // namespace zembra::guard_detail
