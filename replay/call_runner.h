#pragma once

#include "device/programmer.h"
#include "replay/recorded_call.h"

#include <cstdint>
#include <string>

namespace zembra::replay {

struct CallOutcome {
    CallAnswer answer; // what it returned and stored
    std::int64_t microseconds = 0;
};

// Makes the recorded call, once, through programmer. AGet and AGetProgList store into the
// tracer's receiving storage, pre-set to a fresh marker, and AGetProgList into a list of the
// recorded capacity with a guard behind it. Throws ListOverrun when the library wrote into that
// guard; a fault inside the call comes out as the programmer's own exception (the bound library's
// LibraryFault).
CallOutcome runCall(device::Programmer& programmer, const RecordedCall& call);

} // namespace zembra::replay
