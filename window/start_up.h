#pragma once

#include "device/library_binding.h"

#include <memory>
#include <string>

// The program's first step, before any window exists: bind the programmer library, or say in one
// line why it can't be bound and end.
namespace zembra::window {

// The name the program gives itself in its start-up complaint.
inline constexpr const char* programName = "zembra_dll_example";

// The exit status when the library can't be bound.
inline constexpr int startUpFailureStatus = 1;

struct StartUp {
    std::unique_ptr<device::LibraryBinding> binding; // null when the library could not be bound
    // "zembra_dll_example: <reason>" and a line end, for standard error; empty on success.
    std::string failureLine;
    int exitStatus; // 0 on success, startUpFailureStatus otherwise
};

// Binds the programmer library the way the program always does (LibraryBinding::bind()).
StartUp startUp();

// The start-up step for an attempt already made.
StartUp startUp(device::LibraryBinding::Result bound);

} // namespace zembra::window
