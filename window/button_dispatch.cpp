/*
 * Turns a button into one run of its command: both lookups end in runButtonAction, which keeps no
 * state and returns the label's change without making it.
 */
#include "window/button_dispatch.h"

#include <stdexcept>

namespace zembra::window {

std::optional<LabelUpdate> runButtonAction(const ButtonAction& action,
                                           device::Programmer& programmer,
                                           const ControlValues& values) {
    std::optional<std::string> text = action.run(programmer, values);
    // The command has already run here; a missing text or an empty label name only means there is
    // nothing to show.
    if (!text || action.resultLabel.empty())
        return std::nullopt;
    return LabelUpdate{action.resultLabel, std::move(*text)};
}

std::optional<LabelUpdate> clickButton(ControlName<ControlKind::Button> button,
                                       device::Programmer& programmer,
                                       const ControlValues& values) {
    return runButtonAction(*control(button.id).action, programmer, values);
}

std::optional<LabelUpdate> clickButton(const std::string& button, device::Programmer& programmer,
                                       const ControlValues& values) {
    const Control& entry = control(button);
    // An unknown name has thrown in control() by now; this stops names such as "Label1", which
    // exist but carry no action.
    if (!entry.action)
        throw std::out_of_range(button + " is no button");
    return runButtonAction(*entry.action, programmer, values);
}

} // namespace zembra::window
