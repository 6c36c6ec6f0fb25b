/*
 * Looks the control's name up in a fixed table of setting names and falls back to the control's
 * own text for every name not listed there.
 */
#include "window/accessible_name.h"

#include <map>

namespace zembra::window {

std::string accessibleName(const Control& control) {
    static const std::map<std::string, std::string> settingNames{
        {"ComboBox1", "Pin D"}, {"ComboBox2", "Pin C"},     {"ComboBox3", "Pin P"},
        {"ComboBox4", "Pin L"}, {"SpinEdit1", "Data byte"}, {"ComboBox5", "Shift mode"},
        {"ComboBox6", "Input"},
    };
    const auto found = settingNames.find(control.name);
    return found != settingNames.end() ? found->second : control.text;
}

} // namespace zembra::window
