#pragma once

#include <string>

namespace zembra::device {

// A shared library opened by the platform's loader, closed when the object goes away.
class DynamicLibrary {
public:
    // Opens the library. A path is taken as it is. A bare file name is looked up where the
    // platform looks for a program's own libraries: on Windows only beside the program and in the
    // system folders; on Linux as the loader searches (LD_LIBRARY_PATH first). A file shorter
    // than its headers say is refused before the loader maps it. On failure, isOpen() is false
    // and error() holds the reason: the file's own headers where they tell more than the loader
    // (cut short, built for another machine, a DLL of the other width, the other system's kind
    // of library), else the loader's message. On Windows, where a caller may give a bare name,
    // it names the file by its full path; on Linux callers give the path and name it, so the
    // loader's message is given without it.
    explicit DynamicLibrary(const std::string& fileName);
    ~DynamicLibrary();

    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    bool isOpen() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }

    // The address of an exported symbol, or null when the library has none of that name.
    void* symbol(const char* name) const;

    // The loader's handle: on Windows the module, on Linux what dlopen gave.
    void* nativeHandle() const { return handle_; }

private:
    void* handle_ = nullptr;
    std::string error_;
};

} // namespace zembra::device
