#include "form_values.h"

#include "form_combo_box.h"
#include "form_spin_edit.h"
#include "named_control.h"

std::int32_t FormValues::selectionIndex(const std::string& comboBox) const {
    return namedControl<FormComboBox>(controls_, comboBox)->currentIndex();
}

std::int32_t FormValues::spinValue(const std::string& spinEdit) const {
    return namedControl<FormSpinEdit>(controls_, spinEdit)->value();
}
