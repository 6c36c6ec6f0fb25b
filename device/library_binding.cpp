#include "library_binding.h"

#include "library_call_guard.h"

#include <cstring>
#include <utility>

namespace zembra {

namespace {

// Converts a symbol address to the entry point's pointer type.
template <typename Pointer> void assign(Pointer& pointer, void* address) {
    static_assert(sizeof(Pointer) == sizeof(address), "function and data pointers differ in size");
    std::memcpy(&pointer, &address, sizeof(pointer));
}

} // namespace

LibraryBinding::LibraryBinding(std::unique_ptr<DynamicLibrary> library, CallGuarding guarding)
    : library_(std::move(library)), guarded_(guarding == CallGuarding::guarded) {}

LibraryBinding::Result LibraryBinding::bind(const std::string& fileName, CallGuarding guarding) {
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
    return {std::move(binding), std::string()};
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
