#pragma once

#include "window/control_values.h"

namespace zembra::window {

// The values every control holds when the window has just opened: each combo box's first item
// selected, each spin edit's starting text read as its value.
class StartingValues : public ControlValues {
public:
    using ControlValues::selectionIndex;
    using ControlValues::spinValue;
    std::int32_t selectionIndex(ControlName<ControlKind::ComboBox> comboBox) const override;
    std::int32_t spinValue(ControlName<ControlKind::SpinEdit> spinEdit) const override;
};

} // namespace zembra::window
