#pragma once

#include "window/control_table.h"
#include "window/control_values.h"
#include "window/spin_value.h"

#include <map>
#include <string>

namespace zembra::window::testing {

// The controls' values as a test sets them: a selection index per combo box (0 unless set) and
// the spin edit's text, read as the spin edit reads it.
class FakeControlValues : public ControlValues {
public:
    std::map<std::string, std::int32_t> selections;
    std::string spinText = "0";

    std::int32_t selectionIndex(ControlName<ControlKind::ComboBox> comboBox) const override {
        const auto found = selections.find(comboBox.text());
        return found == selections.end() ? 0 : found->second;
    }

    std::int32_t spinValue(ControlName<ControlKind::SpinEdit> spinEdit) const override {
        return window::spinValue(spinText, *control(spinEdit.id).range);
    }
};

} // namespace zembra::window::testing
