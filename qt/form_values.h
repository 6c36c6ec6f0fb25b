#pragma once

#include "window/control_values.h"
#include "qt/form_controls.h"

namespace zembra::qt {

// What the window's combo boxes and spin edit hold, read when a button is clicked.
class FormValues : public zembra::window::ControlValues {
public:
    explicit FormValues(const ControlsByName& controls) : controls_(controls) {}

    std::int32_t selectionIndex(const std::string& comboBox) const override;
    std::int32_t spinValue(const std::string& spinEdit) const override;

private:
    const ControlsByName& controls_;
};

} // namespace zembra::qt
