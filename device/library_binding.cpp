#include "library_binding.h"

#include "library_call_guard.h"

#ifndef _WIN32
#include "library_choice.h"
#endif

#include <cstdlib>
#include <cstring>
#include <utility>

namespace zembra {

namespace {

// Converts a symbol address to the entry point's pointer type.
template <typename Pointer> void assign(Pointer& pointer, void* address) {
    static_assert(sizeof(Pointer) == sizeof(address), "function and data pointers differ in size");
    std::memcpy(&pointer, &address, sizeof(pointer));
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
    if (void* address = binding->library_->symbol(#name))                                          \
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
    return {std::move(binding), std::string(), fileName};
}

#define ZEMBRA_FORWARD(name, parameters, arguments)                                                \
    std::int32_t LibraryBinding::name parameters {                                                 \
        if (!guarded_)                                                                             \
            return entryPoints_.name arguments;                                                    \
        return callGuarded(#name, [&] { return entryPoints_.name arguments; });                    \
    }
ZEMBRA_ENTRY_POINTS(ZEMBRA_FORWARD)
#undef ZEMBRA_FORWARD

} // namespace zembra
