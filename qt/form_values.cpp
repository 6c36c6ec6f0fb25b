/*
 * Looks the control up by name at every call, so values are current; a wrong name or kind throws
 * std::logic_error.
 */
#include "qt/form_values.h"

#include "qt/form_combo_box.h"
#include "qt/form_spin_edit.h"
#include "qt/named_control.h"

namespace zembra::qt {

std::int32_t FormValues::selectionIndex(const std::string& comboBox) const {
    // -1 when no item is selected.
    return namedControl<FormComboBox>(controls_, comboBox)->currentIndex();
}

std::int32_t FormValues::spinValue(const std::string& spinEdit) const {
    return namedControl<FormSpinEdit>(controls_, spinEdit)->value();
}

} // namespace zembra::qt
