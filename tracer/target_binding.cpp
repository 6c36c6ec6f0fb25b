#include "tracer/target_binding.h"

#include "device/dynamic_library.h"
#include "tracer/default_target.h"
#include "tracer/target_file.h"
#include "tracer/tracer_settings.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace zembra::tracer {

TargetBinding bindTarget(const char* path,
                         std::int32_t(ZEMBRA_CALL* ownQOpenZembra)(std::int32_t)) {
    std::string fileName = path ? path : "";
    std::string setting = std::string(targetVariable) + "=" + fileName;
    if (fileName.empty()) {
        const void* tracer = nullptr;
        static_assert(sizeof tracer == sizeof ownQOpenZembra, "function and data pointers differ");
        std::memcpy(&tracer, &ownQOpenZembra, sizeof tracer);
        DefaultTarget found =
            findDefaultTarget(moduleFileOf(tracer), std::getenv("LD_LIBRARY_PATH"));
        if (found.path.empty())
            return {nullptr, found.problem};
        fileName = setting = std::move(found.path);
    }
    if (!isFullPath(fileName))
        return {nullptr, setting + " is not a full path"};
    // The loader would wait for a writer to a FIFO for good, before the program's window shows.
    if (isOtherThanARegularFile(fileName))
        return {nullptr, setting + " is not a regular file"};

    // Held open until the binding has its own hold, so the target is loaded only once.
    const device::DynamicLibrary probe(fileName);
    if (probe.isOpen()) {
        decltype(ownQOpenZembra) found = nullptr;
        static_assert(sizeof found == sizeof(void*), "function and data pointers differ in size");
        if (void* address = probe.symbol("QOpenZembra"))
            std::memcpy(&found, &address, sizeof found);
        if (found == ownQOpenZembra)
            return {nullptr,
                    setting + " leads to the tracer itself, not to the programmer library"};
    }

    // Bound as the program binds, decorated names included. Unguarded: a fault in the target
    // reaches the program as it would without the tracer, for the program's own guard to report;
    // so does a call that left the stack other than __stdcall does, which the binding raises.
    device::LibraryBinding::Result bound =
        device::LibraryBinding::bind(fileName, device::CallGuarding::unguarded);
    return {std::move(bound.binding), bound.error};
}

} // namespace zembra::tracer
