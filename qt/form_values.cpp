#include "qt/form_values.h"

#include "qt/form_combo_box.h"
#include "qt/form_spin_edit.h"
#include "qt/named_control.h"

namespace zembra::qt {

void FormValues::bind(const ControlsByName& controls) {
    for (int id = 0; id < window::listedControlCount; ++id) {
        const window::ListedControl& listed = window::listedControls[id];
        if (listed.kind == window::ControlKind::ComboBox)
            comboBoxes_[std::size_t(id)] = namedControl<FormComboBox>(controls, listed.name);
        else if (listed.kind == window::ControlKind::SpinEdit)
            spinEdits_[std::size_t(id)] = namedControl<FormSpinEdit>(controls, listed.name);
    }
}

std::int32_t
FormValues::selectionIndex(window::ControlName<window::ControlKind::ComboBox> comboBox) const {
    return comboBoxes_[std::size_t(comboBox.id)]->currentIndex();
}

std::int32_t
FormValues::spinValue(window::ControlName<window::ControlKind::SpinEdit> spinEdit) const {
    return spinEdits_[std::size_t(spinEdit.id)]->value();
}

} // namespace zembra::qt
