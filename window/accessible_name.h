#pragma once

#include "window/control_table.h"

#include <string>

namespace zembra::window {

// The name a screen reader announces for a control: what it sets, the same on every platform.
// Buttons and labels are named by their caption; the combo boxes and the spin edit, whose own
// text is a value, by the setting they choose ("Pin D", "Data byte", "Shift mode", "Input").
std::string accessibleName(const Control& control);

} // namespace zembra::window
