#include "dynamic_library.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace zembra {

#ifdef _WIN32

namespace {

std::wstring widened(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(size > 0 ? size - 1 : 0, L'\0');
    if (size > 1)
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), size);
    return wide;
}

std::string systemMessage(DWORD code) {
    char* buffer = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string message = length ? std::string(buffer, length) : std::string();
    LocalFree(buffer);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    return message + " (error " + std::to_string(code) + ")";
}

// The path made absolute against the working directory; the path itself when that fails, for
// the loader to report.
std::wstring fullPath(const std::wstring& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        return path;
    full.resize(length);
    return full;
}

} // namespace

DynamicLibrary::DynamicLibrary(const std::string& fileName) {
    if (fileName.find_first_of("\\/") == std::string::npos) {
        // A bare name: only the program's folder and the system folders, never the working
        // directory or PATH.
        handle_ =
            LoadLibraryExW(widened(fileName).c_str(), nullptr,
                           LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    } else {
        // A path: the libraries it imports are looked for in its own folder. The loader takes
        // that only with a full path, so a relative one is resolved here first.
        handle_ = LoadLibraryExW(fullPath(widened(fileName)).c_str(), nullptr,
                                 LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    if (!handle_)
        error_ = systemMessage(GetLastError());
}

DynamicLibrary::~DynamicLibrary() {
    if (handle_)
        FreeLibrary(static_cast<HMODULE>(handle_));
}

void* DynamicLibrary::symbol(const char* name) const {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

#else

namespace {

// dlopen searches a bare name in the folders of the object that calls it. AddressSanitizer's
// runtime wraps dlopen, which makes the runtime the caller and loses the program's RUNPATH; in such
// builds the C library's own dlopen is called directly, so the search stays the program's.
void* openLibrary(const char* fileName, int flags) {
#if defined(__SANITIZE_ADDRESS__)
    using Open = void* (*)(const char*, int);
    static const Open libcOpen = [] {
        void* libc = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
        return libc ? reinterpret_cast<Open>(dlsym(libc, "dlopen")) : nullptr;
    }();
    if (libcOpen)
        return libcOpen(fileName, flags);
#endif
    return dlopen(fileName, flags);
}

} // namespace

DynamicLibrary::DynamicLibrary(const std::string& fileName) {
    // A path is loaded as it is; a bare name is found through LD_LIBRARY_PATH, the program's
    // RUNPATH ($ORIGIN) and the system folders. The programmer library is always given by its full
    // path (see library_choice.h).
    handle_ = openLibrary(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* reason = dlerror();
        error_ = reason ? reason : "unknown loader error";
    }
}

DynamicLibrary::~DynamicLibrary() {
    if (handle_)
        dlclose(handle_);
}

void* DynamicLibrary::symbol(const char* name) const {
    return dlsym(handle_, name);
}

#endif

} // namespace zembra
