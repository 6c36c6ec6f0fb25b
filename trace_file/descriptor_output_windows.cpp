#include "descriptor_output.h"

#include <windows.h>

#include <climits>

namespace zembra::trace_file {

namespace {

HANDLE handleOf(Descriptor descriptor) {
    return reinterpret_cast<HANDLE>(descriptor);
}

// The system's text for an error, without the line end it comes with.
std::string reasonOf(DWORD error) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason = length ? std::string(text, length) : "error " + std::to_string(error);
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.'))
        reason.pop_back();
    return reason;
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
    const HANDLE handle = CreateFileA(path.c_str(), FILE_APPEND_DATA,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {noDescriptor, reasonOf(GetLastError())};
    return {reinterpret_cast<Descriptor>(handle), std::string()};
}

void closeDescriptor(Descriptor descriptor) {
    CloseHandle(handleOf(descriptor));
}

std::string writeAll(Descriptor descriptor, const char* data, std::size_t size) {
    if (descriptor == noDescriptor)
        return "there is nowhere to write to";
    while (size > 0) {
        const DWORD chunk = size > DWORD(INT_MAX) ? DWORD(INT_MAX) : DWORD(size);
        DWORD written = 0;
        if (!WriteFile(handleOf(descriptor), data, chunk, &written, nullptr))
            return reasonOf(GetLastError());
        if (written == 0)
            return "nothing could be written";
        data += written;
        size -= written;
    }
    return std::string();
}

} // namespace zembra::trace_file
