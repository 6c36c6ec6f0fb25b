/*
 * Turns the outcome of binding the library into either an owned binding or a complaint with a
 * failure status.
 */
#include "window/start_up.h"

#include <utility>

namespace zembra::window {

StartUp startUp() {
    return startUp(device::LibraryBinding::bind());
}

StartUp startUp(device::LibraryBinding::Result bound) {
    if (bound.binding)
        return {std::move(bound.binding), std::string(), 0};
    return {nullptr, std::string(programName) + ": " + bound.error + "\n", startUpFailureStatus};
}

} // namespace zembra::window
