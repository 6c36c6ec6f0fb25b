#pragma once

#include "device/calling_convention.h"
#include "device/dynamic_library.h"
#include "device/programmer.h"

#include <memory>
#include <string>
#include <utility>

namespace zembra::device {

// The file name of the programmer library on this platform.
#ifdef _WIN32
inline constexpr const char* programmerLibraryName = "zembra.dll";
#else
inline constexpr const char* programmerLibraryName = "libzembra.so";
#endif

// Whether the calls of a bound library are guarded: a fault inside one, or an exception out of it,
// becomes a LibraryFault, as does an attempt to end the process through the library's imports,
// and a call that ends the process otherwise is named on standard error (see
// library_call_guard.h and process_end_stop.h). A library that forwards to another, as the tracer
// does, leaves its calls unguarded: the program that loaded it guards the whole call, and a second
// guard in the same process would take faults meant for the first.
//
// Guarded or not, on 32-bit Windows every call checks that the library removed exactly its
// arguments from the stack, as __stdcall does, and puts the stack right in any case; a call that
// did not is raised as an exception that the guard reports, e.g. "QShiftByte: the library does
// not use the __stdcall calling convention (it left 8 bytes on the stack)".
enum class CallGuarding { guarded, unguarded };

// The programmer library with all thirteen entry points bound by name.
class LibraryBinding final : public Programmer {
public:
    struct Result;

    // Loads the library and binds every entry point. Fails, with one line that names the library
    // and the loader's reason or every missing entry point, when any of them can't be bound. On
    // Windows an entry point missing under its plain name is also looked for under the names
    // toolchains give a __stdcall export, _QShiftByte@8 and QShiftByte@8, the byte count being
    // that of the entry point's arguments.
    // On Linux a bare file name is looked for as chooseLibrary() says (the full entries of
    // LD_LIBRARY_PATH, then the program's folder), and the file found is loaded by its full path;
    // on Windows it is looked for in the program's folder and the system folders only.
    static Result bind(const std::string& fileName = programmerLibraryName,
                       CallGuarding guarding = CallGuarding::guarded);

#define ZEMBRA_DECLARE_OVERRIDE(name, parameters, arguments) std::int32_t name parameters override;
    ZEMBRA_ENTRY_POINTS(ZEMBRA_DECLARE_OVERRIDE)
#undef ZEMBRA_DECLARE_OVERRIDE

private:
    LibraryBinding(std::unique_ptr<DynamicLibrary> library, CallGuarding guarding);

    struct EntryPoints {
#define ZEMBRA_DECLARE_POINTER(name, parameters, arguments)                                        \
    std::int32_t(ZEMBRA_CALL* name) parameters = nullptr;
        ZEMBRA_ENTRY_POINTS(ZEMBRA_DECLARE_POINTER)
#undef ZEMBRA_DECLARE_POINTER
    };

    std::unique_ptr<DynamicLibrary> library_;
    bool guarded_;
    EntryPoints entryPoints_;
};

struct LibraryBinding::Result {
    Result() = default;
    Result(std::unique_ptr<LibraryBinding> bound, std::string problem, std::string file = {})
        : binding(std::move(bound)), error(std::move(problem)), path(std::move(file)) {}

    std::unique_ptr<LibraryBinding> binding; // null on failure
    std::string error;                       // one line, empty on success
    std::string path;                        // the file bound, as it was loaded
};

} // namespace zembra::device
