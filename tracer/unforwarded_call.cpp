#include "tracer/unforwarded_call.h"

#ifdef _WIN32
#include "trace_file/trace_file.h"

#include <windows.h>

#include <atomic>
#else
#include <stdexcept>
#endif

namespace zembra::tracer {

#ifdef _WIN32

namespace {

constexpr DWORD dllNotFound = 0xC0000135; // STATUS_DLL_NOT_FOUND

// Whether the process's program is a Windows one, which has no console to write to.
bool programHasWindows() {
    const auto* base = reinterpret_cast<const unsigned char*>(GetModuleHandleW(nullptr));
    if (!base)
        return false;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return nt->OptionalHeader.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI;
}

void showReason(const std::string& reason) {
    if (!programHasWindows()) {
        trace_file::reportProblem(reason);
        return;
    }
    const int size = MultiByteToWideChar(CP_UTF8, 0, reason.c_str(), -1, nullptr, 0);
    std::wstring text(size > 0 ? std::size_t(size) : 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, reason.c_str(), -1, text.data(), size);
    MessageBoxW(nullptr, text.c_str(), L"zembra tracer",
                MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
}

std::atomic<bool> reasonShown{false};

} // namespace

void failUnforwardedCall(const std::string& reason) {
    if (!reasonShown.exchange(true))
        showReason(reason);
    RaiseException(dllNotFound, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    for (;;) // not continued: the guard resumes elsewhere, or the process ends
        ;
}

#else

void failUnforwardedCall(const std::string& reason) {
    throw std::runtime_error(reason);
}

#endif

} // namespace zembra::tracer
