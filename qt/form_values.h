#pragma once

#include "qt/form_controls.h"
#include "window/control_list.h"
#include "window/control_values.h"

#include <array>

namespace zembra::qt {

class FormComboBox;
class FormSpinEdit;

// What the window's combo boxes and spin edit hold, read when a button is clicked, each by its
// control's id.
class FormValues : public window::ControlValues {
public:
    // The window's controls, once they are built; checked to be of their kinds here.
    void bind(const ControlsByName& controls);

    using ControlValues::selectionIndex;
    using ControlValues::spinValue;
    std::int32_t
    selectionIndex(window::ControlName<window::ControlKind::ComboBox> comboBox) const override;
    std::int32_t
    spinValue(window::ControlName<window::ControlKind::SpinEdit> spinEdit) const override;

private:
    std::array<FormComboBox*, window::listedControlCount> comboBoxes_{};
    std::array<FormSpinEdit*, window::listedControlCount> spinEdits_{};
};

} // namespace zembra::qt
