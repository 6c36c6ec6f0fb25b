#pragma once

#include "qt/form_controls.h"
#include "window/control_values.h"

namespace zembra::qt {

// What the window's combo boxes and spin edit hold, read when a button is clicked.
class FormValues : public window::ControlValues {
public:
    explicit FormValues(const ControlsByName& controls) : controls_(controls) {}

    std::int32_t selectionIndex(const std::string& comboBox) const override;
    std::int32_t spinValue(const std::string& spinEdit) const override;

private:
    const ControlsByName& controls_;
};

} // namespace zembra::qt
