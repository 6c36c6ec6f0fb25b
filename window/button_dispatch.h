#pragma once

#include "device/programmer.h"
#include "window/control_table.h"
#include "window/control_values.h"

#include <optional>
#include <string>

namespace zembra::window {

// A label's new text after a click.
struct LabelUpdate {
    std::string label;
    std::string text;

    bool operator==(const LabelUpdate& other) const {
        return label == other.label && text == other.text;
    }
};

// Runs the action's command once against the programmer, with what it reads from the controls,
// and gives the text for its result label, if it has one. Errors of the programmer, and of a
// control that is not there, pass through.
std::optional<LabelUpdate> runButtonAction(const ButtonAction& action,
                                           device::Programmer& programmer,
                                           const ControlValues& values);

// The same for the button of the control table: what a click runs, by the button's id.
std::optional<LabelUpdate> clickButton(ControlName<ControlKind::Button> button,
                                       device::Programmer& programmer, const ControlValues& values);

// The same by the button's name, for tests and scripts; throws std::out_of_range when there is
// no such button.
std::optional<LabelUpdate> clickButton(const std::string& button, device::Programmer& programmer,
                                       const ControlValues& values);

} // namespace zembra::window
