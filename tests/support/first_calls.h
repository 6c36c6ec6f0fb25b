#pragma once

#include "window/button_dispatch.h"
#include "tests/support/recording_programmer.h"
#include "window/starting_values.h"

#include <string>

namespace zembra::testing {

// The call the named button's first click makes on a window that has just opened, as the
// control table and the dispatcher have it.
inline Call firstCall(const std::string& button) {
    RecordingProgrammer programmer;
    window::clickButton(button, programmer, window::StartingValues());
    return programmer.calls.at(0);
}

} // namespace zembra::testing
