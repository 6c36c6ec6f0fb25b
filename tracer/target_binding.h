#pragma once

#include "device/calling_convention.h"
#include "device/library_binding.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zembra::tracer {

struct TargetBinding {
    std::unique_ptr<device::LibraryBinding> binding; // null when the target can't be bound
    std::string problem;                             // one line saying why, empty when bound
};

// Binds the target library at path, the value of ZEMBRA_TRACE_TARGET, with all thirteen entry
// points; when that is null or empty, the library the program would load without the tracer
// (default_target.h), the tracer being the module of ownQOpenZembra. Refuses a path that is not a
// full one, so the working directory never decides what is loaded; one that is not a regular file
// (a FIFO would hold up the start); and a path that leads to the tracer itself, through a symbolic
// link too, recognised by its QOpenZembra being ownQOpenZembra: the tracer has the target's file
// name, so a setting can easily point back at it, and forwarding to itself would never end.
TargetBinding bindTarget(const char* path, std::int32_t(ZEMBRA_CALL* ownQOpenZembra)(std::int32_t));

} // namespace zembra::tracer
