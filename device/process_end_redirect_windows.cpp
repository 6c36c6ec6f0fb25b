// A library's calls of ExitProcess, exit, _exit and TerminateProcess go through the slots of its
// import address table, which the loader filled in when it loaded it. Those slots are pointed at
// the functions here, whichever DLL the library imports them from (kernel32, an API set, one C
// runtime or another). A slot is found by the name the library imports, or, where a linker kept
// no names, by the address the loader put in it.

#include "device/process_end_stop.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace zembra::device::guard_detail {

namespace {

[[noreturn]] void jumpOut(GuardedCall& call) {
    std::longjmp(call.jump, 1);
}

void WINAPI stoppedExitProcess(UINT status) {
    if (GuardedCall* call = recordProcessEnd(ProcessEnd::exitProcess, static_cast<long>(status)))
        jumpOut(*call);
    ExitProcess(status);
}

// A handle opened only to terminate can't be asked its process; a copy of it that may be asked
// is made then.
bool isThisProcess(HANDLE process) {
    if (process == GetCurrentProcess())
        return true;
    DWORD id = GetProcessId(process);
    HANDLE asked = nullptr;
    if (id == 0 && DuplicateHandle(GetCurrentProcess(), process, GetCurrentProcess(), &asked,
                                   PROCESS_QUERY_INFORMATION, FALSE, 0)) {
        id = GetProcessId(asked);
        CloseHandle(asked);
    }
    return id != 0 && id == GetCurrentProcessId();
}

// Another process's end is none of the guard's business.
BOOL WINAPI stoppedTerminateProcess(HANDLE process, UINT status) {
    if (isThisProcess(process))
        if (GuardedCall* call =
                recordProcessEnd(ProcessEnd::terminateProcess, static_cast<long>(status)))
            jumpOut(*call);
    return TerminateProcess(process, status);
}

void __cdecl stoppedExit(int status) {
    if (GuardedCall* call = recordProcessEnd(ProcessEnd::exit, status))
        jumpOut(*call);
    std::exit(status);
}

void __cdecl stoppedUnderscoreExit(int status) {
    if (GuardedCall* call = recordProcessEnd(ProcessEnd::underscoreExit, status))
        jumpOut(*call);
    _exit(status);
}

struct Redirection {
    const char* name;
    ULONG_PTR replacement;
};

const Redirection redirections[] = {
    {"ExitProcess", reinterpret_cast<ULONG_PTR>(&stoppedExitProcess)},
    {"TerminateProcess", reinterpret_cast<ULONG_PTR>(&stoppedTerminateProcess)},
    {"exit", reinterpret_cast<ULONG_PTR>(&stoppedExit)},
    {"_exit", reinterpret_cast<ULONG_PTR>(&stoppedUnderscoreExit)},
};
constexpr int redirectionCount = sizeof redirections / sizeof redirections[0];

void writeSlot(IMAGE_THUNK_DATA& slot, ULONG_PTR replacement) {
    DWORD previous = 0;
    if (!VirtualProtect(&slot, sizeof slot, PAGE_READWRITE, &previous))
        return;
    slot.u1.Function = replacement;
    VirtualProtect(&slot, sizeof slot, previous, &previous);
}

// The slots of one imported DLL, told by the names imported.
void redirectByName(BYTE* base, const IMAGE_IMPORT_DESCRIPTOR& imported) {
    auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + imported.OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imported.FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
        if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
            continue;
        const char* name = reinterpret_cast<const char*>(
            reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name);
        for (const Redirection& redirection : redirections)
            if (std::strcmp(name, redirection.name) == 0)
                writeSlot(*slots, redirection.replacement);
    }
}

// The slots of one imported DLL whose names the linker left out (as Borland's does), told by the
// addresses that DLL gives the functions.
void redirectByAddress(BYTE* base, const IMAGE_IMPORT_DESCRIPTOR& imported) {
    const HMODULE from = GetModuleHandleA(reinterpret_cast<const char*>(base + imported.Name));
    if (!from)
        return;
    ULONG_PTR addresses[redirectionCount];
    for (int i = 0; i < redirectionCount; ++i)
        addresses[i] = reinterpret_cast<ULONG_PTR>(GetProcAddress(from, redirections[i].name));
    for (auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imported.FirstThunk);
         slot->u1.Function; ++slot)
        for (int i = 0; i < redirectionCount; ++i)
            if (addresses[i] && slot->u1.Function == addresses[i])
                writeSlot(*slot, redirections[i].replacement);
}

} // namespace

void stopProcessEndsIn(void* libraryHandle) {
    auto* const base = static_cast<BYTE*>(libraryHandle);
    if (!base)
        return;
    const auto& dos = *reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos.e_magic != IMAGE_DOS_SIGNATURE)
        return;
    const auto& headers = *reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos.e_lfanew);
    if (headers.Signature != IMAGE_NT_SIGNATURE ||
        headers.OptionalHeader.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_IMPORT)
        return;
    const IMAGE_DATA_DIRECTORY& imports =
        headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!imports.VirtualAddress || !imports.Size)
        return;
    for (auto* imported =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         imported->Name; ++imported) {
        if (imported->OriginalFirstThunk)
            redirectByName(base, *imported);
        else
            redirectByAddress(base, *imported);
    }
}

} // namespace zembra::device::guard_detail
