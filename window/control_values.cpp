#include "window/control_values.h"

#include <stdexcept>

namespace zembra::window {

namespace {

template <ControlKind kind> ControlName<kind> listedName(const std::string& name) {
    for (int id = 0; id < listedControlCount; ++id)
        if (listedControls[id].kind == kind && name == listedControls[id].name)
            return {ControlId(id)};
    throw std::out_of_range("no control named " + name + " of that kind");
}

} // namespace

std::int32_t ControlValues::selectionIndex(const std::string& comboBox) const {
    return selectionIndex(listedName<ControlKind::ComboBox>(comboBox));
}

std::int32_t ControlValues::spinValue(const std::string& spinEdit) const {
    return spinValue(listedName<ControlKind::SpinEdit>(spinEdit));
}

} // namespace zembra::window
