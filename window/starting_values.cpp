#include "window/starting_values.h"

#include "window/control_table.h"
#include "window/spin_value.h"

namespace zembra::window {

std::int32_t StartingValues::selectionIndex(ControlName<ControlKind::ComboBox> comboBox) const {
    return control(comboBox.id).items.empty() ? -1 : 0;
}

std::int32_t StartingValues::spinValue(ControlName<ControlKind::SpinEdit> spinEdit) const {
    const Control& spin = control(spinEdit.id);
    return window::spinValue(spin.text, spin.range.value_or(SpinRange{0, 0}));
}

} // namespace zembra::window
