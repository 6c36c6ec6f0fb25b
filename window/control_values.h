#pragma once

#include <cstdint>
#include <string>

namespace zembra::window {

// What the window's controls hold when a button is clicked, as a front end reports it.
class ControlValues {
public:
    virtual ~ControlValues() = default;

    // The named combo box's selection index: 0-based, -1 when no item is selected.
    virtual std::int32_t selectionIndex(const std::string& comboBox) const = 0;

    // The named spin edit's value as the commands read it (see spinValue).
    virtual std::int32_t spinValue(const std::string& spinEdit) const = 0;
};

} // namespace zembra::window
