#pragma once

#include "window/control_table.h"

#include <string>
#include <vector>

namespace zembra::testing {

// What a button's first click on a freshly opened window does: the call it makes, as the traces
// write it (e.g. "QSetPins 85"), the entry point of that call, and the controls it reads, in the
// order it reads them.
struct FirstClick {
    std::string call;
    std::string entryPoint;
    std::vector<std::string> inputs;
};

FirstClick firstClick(const window::ButtonAction& action);

// The control table, the focus chain and the window's facts as one JSON document, for scripts
// that can't link this library. Each button also gives what its first click does, its call as
// written out by hand (freshWindowCalls), and the document ends with the readout cases every
// window must show on the simulator (readoutCases).
std::string controlTableJson();

} // namespace zembra::testing
