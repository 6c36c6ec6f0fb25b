#pragma once

#include "window/control_list.h"

#include <cstdint>
#include <string>

namespace zembra::window {

// What the window's controls hold when a button is clicked, as a front end reports it. The
// commands ask by the control's typed name, which a front end resolves by its id, with no
// look-up by text.
class ControlValues {
public:
    virtual ~ControlValues() = default;

    // The combo box's selection index: 0-based, -1 when no item is selected.
    virtual std::int32_t selectionIndex(ControlName<ControlKind::ComboBox> comboBox) const = 0;

    // The spin edit's value as the commands read it (see spinValue).
    virtual std::int32_t spinValue(ControlName<ControlKind::SpinEdit> spinEdit) const = 0;

    // The same by the control's name in the list, for tests and scripts; throws
    // std::out_of_range when the list has no combo box (spin edit) of that name.
    std::int32_t selectionIndex(const std::string& comboBox) const;
    std::int32_t spinValue(const std::string& spinEdit) const;
};

} // namespace zembra::window
