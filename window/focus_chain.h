#pragma once

#include "window/control_table.h"

#include <string>
#include <vector>

namespace zembra::window {

// The controls that take focus, in the order Tab visits them: the window's tab stops by their tab
// order, each panel replaced by its own tab stops in their order.
std::vector<std::string> focusChain(const std::vector<Control>& controls);

// The control that has the focus when the window opens: the first of the focus chain, empty when
// no control takes focus.
std::string firstFocus(const std::vector<Control>& controls);

} // namespace zembra::window
