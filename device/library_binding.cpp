#include "device/library_binding.h"

#include "device/library_call_guard.h"
#include "device/process_end_stop.h"

#ifndef _WIN32
#include "device/library_choice.h"
#endif

#include <cstdlib>
#include <cstring>
#include <utility>

#ifdef ZEMBRA_CHECKS_STACK
#include <windows.h>
#endif

namespace zembra::device {

namespace {

// Converts a symbol address to the entry point's pointer type.
template <typename Pointer> void assign(Pointer& pointer, void* address) {
    static_assert(sizeof(Pointer) == sizeof(address), "function and data pointers differ in size");
    // Copies the bits, because C++ does not promise a cast between data and function pointers on
    // every platform.
    std::memcpy(&pointer, &address, sizeof(pointer));
}

// How many arguments an entry point of the given function type takes.
template <typename Function> struct ArgumentCount;
// Matches only functions that return std::int32_t; an entry point of another return type would not
// compile, since the general template has no definition.
template <typename... Arguments> struct ArgumentCount<std::int32_t(Arguments...)> {
    static constexpr int value = sizeof...(Arguments);
};

// The address of the entry point name, of argumentCount 32-bit arguments. On Windows a name that
// is not exported as it is may be exported as toolchains decorate a __stdcall function's name:
// with its arguments' size in bytes, _QShiftByte@8 or QShiftByte@8.
void* entryPointAddress(const DynamicLibrary& library, const char* name,
                        [[maybe_unused]] int argumentCount) {
    if (void* address = library.symbol(name))
        return address;
#ifdef _WIN32
    // Each argument takes 4 bytes on the stack, so two arguments give QShiftByte@8.
    const std::string decorated = name + ("@" + std::to_string(4 * argumentCount));
    if (void* address = library.symbol(("_" + decorated).c_str()))
        return address;
    return library.symbol(decorated.c_str());
#else
    return nullptr;
#endif
}

#ifndef _WIN32
// The one line for a bare name that no candidate holds.
std::string notFound(const std::string& fileName, const LibraryChoice& choice) {
    std::string folders;
    for (const std::string& folder : choice.searched)
        folders += (folders.empty() ? "" : ", ") + folder;
    std::string line = "cannot load the programmer library " + fileName + ": " + fileName +
                       ": cannot open shared object file: no such file in " +
                       (folders.empty() ? "any folder" : folders);
    if (choice.skippedEntries)
        line += "; empty and relative entries of LD_LIBRARY_PATH are never searched, so a library "
                "is not loaded from the working directory";
    return line;
}
#endif

} // namespace

LibraryBinding::LibraryBinding(std::unique_ptr<DynamicLibrary> library, CallGuarding guarding)
    : library_(std::move(library)), guarded_(guarding == CallGuarding::guarded) {}

LibraryBinding::Result LibraryBinding::bind(const std::string& fileName, CallGuarding guarding) {
#ifndef _WIN32
    if (fileName.find('/') == std::string::npos) {
        const LibraryChoice choice =
            chooseLibrary(fileName, std::getenv("LD_LIBRARY_PATH"), programFolder());
        if (choice.path.empty())
            return {nullptr, notFound(fileName, choice)};
        return bind(choice.path, guarding);
    }
#endif
    auto library = std::make_unique<DynamicLibrary>(fileName);
    if (!library->isOpen())
        return {nullptr,
                "cannot load the programmer library " + fileName + ": " + library->error()};

    std::unique_ptr<LibraryBinding> binding(new LibraryBinding(std::move(library), guarding));
    std::string missing;
#define ZEMBRA_BIND(name, parameters, arguments)                                                   \
    if (void* address = entryPointAddress(*binding->library_, #name,                               \
                                          ArgumentCount<std::int32_t parameters>::value))          \
        assign(binding->entryPoints_.name, address);                                               \
    else                                                                                           \
        missing += (missing.empty() ? "" : ", ") + std::string(#name);
    ZEMBRA_ENTRY_POINTS(ZEMBRA_BIND)
#undef ZEMBRA_BIND

    if (!missing.empty())
        return {nullptr,
                "the programmer library " + fileName + " lacks the entry points: " + missing};
    if (guarding == CallGuarding::guarded)
        installLibraryCallGuard();
    // Unguarded too: a library bound by the tracer then ends the process through the tracer's
    // own imports, which the program that bound the tracer redirected.
    guard_detail::stopProcessEndsIn(binding->library_->nativeHandle());
    return {std::move(binding), std::string(), fileName};
}

#ifdef ZEMBRA_CHECKS_STACK
namespace {

// Keeps the argument's bits whatever its type: an int of -1 becomes 0xFFFFFFFF, and a pointer its
// address.
template <typename Argument> std::uint32_t word(Argument argument) {
    static_assert(sizeof argument == sizeof(std::uint32_t), "every argument is 32 bits wide");
    std::uint32_t word;
    std::memcpy(&word, &argument, sizeof word);
    return word;
}

// Calls the entry point through the checking thunk, as checked(function)(arguments...); a callee
// that left the stack other than __stdcall does is raised as an exception, for the guard to
// report.
template <typename Function> struct CheckedCall {
    Function* function;

    template <typename... Arguments> std::int32_t operator()(Arguments... arguments) const {
        // The extra 0 keeps the array from having no elements when the entry point takes no
        // arguments; the count passed to the thunk leaves it out.
        const std::uint32_t words[sizeof...(Arguments) + 1] = {word(arguments)..., 0};
        const void* address;
        std::memcpy(&address, &function, sizeof address);
        std::int32_t left = 0;
        const std::int32_t result = zembraCallChecked(
            address, words, static_cast<std::int32_t>(sizeof...(Arguments)), &left);
        if (left != 0) {
            // Widening through the signed type keeps a negative count intact: -4 is read back as
            // -4 by recordFault(), and describeFault() then speaks of 4 bytes too many removed.
            const ULONG_PTR bytes = static_cast<ULONG_PTR>(static_cast<LONG_PTR>(left));
            // In a guarded call the exception handler jumps back to the call's start, so the
            // result below is dropped.
            RaiseException(stackMismatchException, 0, 1, &bytes);
        }
        return result;
    }
};

// Deduces the function type from the pointer, which lets the macro below name only the entry
// point.
template <typename Function> CheckedCall<Function> checked(Function* function) {
    return {function};
}

} // namespace

// The arguments come with their own parentheses, so they form the call's argument list as they
// stand.
#define ZEMBRA_CALL_ENTRY_POINT(name, arguments) checked(entryPoints_.name) arguments
#else
#define ZEMBRA_CALL_ENTRY_POINT(name, arguments) entryPoints_.name arguments
#endif

// The checked call sits inside the lambda, so a stack mismatch is raised while the guard is in
// force and is reported under the entry point's name. Unguarded, the same exception goes to
// whatever handler the calling program has.
#define ZEMBRA_FORWARD(name, parameters, arguments)                                                \
    std::int32_t LibraryBinding::name parameters {                                                 \
        if (!guarded_)                                                                             \
            return ZEMBRA_CALL_ENTRY_POINT(name, arguments);                                       \
        return callGuarded(#name, [&] { return ZEMBRA_CALL_ENTRY_POINT(name, arguments); });       \
    }
ZEMBRA_ENTRY_POINTS(ZEMBRA_FORWARD)
#undef ZEMBRA_FORWARD

} // namespace zembra::device
