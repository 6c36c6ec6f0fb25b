#pragma once

#include "qt/form_controls.h"

namespace zembra::qt {

// Sets the Tab order of the controls to the focus chain and gives back the control that takes the
// focus when the window opens, the chain's first.
QWidget* chainTabOrder(const ControlsByName& controls);

} // namespace zembra::qt
