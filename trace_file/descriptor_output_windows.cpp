#include "trace_file/descriptor_output.h"

#include "text/system_error_text.h"
#include <windows.h>

#include <climits>
#include <cstdint>

namespace zembra::trace_file {

namespace {

HANDLE handleOf(Descriptor descriptor) {
    return reinterpret_cast<HANDLE>(descriptor);
}

// The system's text for an error, without the line end it comes with.
std::string reasonOf(DWORD error) {
    const std::string found = text::systemErrorText(error);
    return found.empty() ? "error " + std::to_string(error) : found;
}

// The byte that writers of traces lock while they append; locking it keeps no one from writing
// the file's data.
OVERLAPPED lockedByte() {
    OVERLAPPED byte = {};
    byte.Offset = 0xFFFFFFFEu;
    byte.OffsetHigh = 0x7FFFFFFFu;
    return byte;
}

} // namespace

Descriptor standardError() {
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return noDescriptor;
    return reinterpret_cast<Descriptor>(handle);
}

// Windows has no SIGPIPE, and opening a named pipe never waits for its reader; a write to a pipe
// whose reader has gone fails with an error, as it should. With append access only, each write
// goes to the end of the file, even when another process appends too.
OpenedDescriptor openForAppending(const std::string& path) {
    const HANDLE handle = CreateFileA(path.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {noDescriptor, reasonOf(GetLastError())};
    return {reinterpret_cast<Descriptor>(handle), std::string()};
}

void closeDescriptor(Descriptor descriptor) {
    CloseHandle(handleOf(descriptor));
}

// A file on disk whose handle may take the lock: one that can't (on Windows itself) gets none.
bool needsGuard(Descriptor descriptor) {
    const HANDLE handle = handleOf(descriptor);
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return false;
    OVERLAPPED byte = lockedByte();
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &byte))
        return false;
    UnlockFileEx(handle, 0, 1, 0, &byte);
    return true;
}

bool endsWithinLine(const std::string& path, Descriptor descriptor) {
    LARGE_INTEGER size;
    if (GetFileType(handleOf(descriptor)) != FILE_TYPE_DISK ||
        !GetFileSizeEx(handleOf(descriptor), &size) || size.QuadPart == 0)
        return false;
    // The trace is open for appending only: its last byte is read through a second handle.
    const HANDLE reading = CreateFileA(path.c_str(), FILE_READ_DATA,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (reading == INVALID_HANDLE_VALUE)
        return false;
    char last = '\n';
    DWORD read = 0;
    OVERLAPPED at = {};
    at.Offset = DWORD(std::uint64_t(size.QuadPart - 1) & 0xFFFFFFFFu);
    at.OffsetHigh = DWORD(std::uint64_t(size.QuadPart - 1) >> 32);
    if (!ReadFile(reading, &last, 1, &read, &at) || read != 1)
        last = '\n';
    CloseHandle(reading);
    return last != '\n';
}

std::string writeAll(Descriptor descriptor, const char* data, std::size_t size, bool guarded) {
    if (descriptor == noDescriptor)
        return "there is nowhere to write to";
    const HANDLE handle = handleOf(descriptor);
    // One that can't be locked (a pipe, a console) is written without.
    OVERLAPPED byte = lockedByte();
    const bool locked = guarded && LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &byte);
    std::string problem;
    while (size > 0) {
        const DWORD chunk = size > DWORD(INT_MAX) ? DWORD(INT_MAX) : DWORD(size);
        DWORD written = 0;
        if (!WriteFile(handle, data, chunk, &written, nullptr)) {
            problem = reasonOf(GetLastError());
            break;
        }
        if (written == 0) {
            problem = "nothing could be written";
            break;
        }
        data += written;
        size -= written;
    }
    if (locked)
        UnlockFileEx(handle, 0, 1, 0, &byte);
    return problem;
}

} // namespace zembra::trace_file
