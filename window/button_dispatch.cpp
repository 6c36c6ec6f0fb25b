#include "button_dispatch.h"

#include "connection_commands.h"
#include "pin_commands.h"
#include "readout_commands.h"

#include <stdexcept>

namespace zembra::window {

namespace {

// The action's input at that position; a table entry with too few inputs is a fault of the
// table, reported rather than read past.
const std::string& input(const ButtonAction& action, std::size_t position) {
    if (position >= action.inputs.size())
        throw std::out_of_range(std::string(entryPointName(action.command)) +
                                " lacks an input control");
    return action.inputs[position];
}

std::optional<LabelUpdate> shown(const ButtonAction& action, std::string text) {
    if (action.resultLabel.empty())
        return std::nullopt;
    return LabelUpdate{action.resultLabel, std::move(text)};
}

} // namespace

std::optional<LabelUpdate> runButtonAction(const ButtonAction& action, Programmer& programmer,
                                           const ControlValues& values) {
    const auto selection = [&](std::size_t position) {
        return values.selectionIndex(input(action, position));
    };
    switch (action.command) {
    case Command::OpenZembra:
        commands::openZembra(programmer);
        break;
    case Command::CloseZembra:
        commands::closeZembra(programmer);
        break;
    case Command::SetActiveLed:
        commands::setActiveLed(programmer);
        break;
    case Command::PowerOnVdd:
        commands::powerOnVdd(programmer);
        break;
    case Command::PowerOffVdd:
        commands::powerOffVdd(programmer);
        break;
    case Command::SetPins:
        commands::setPins(programmer, {selection(0), selection(1), selection(2), selection(3)});
        break;
    case Command::GetPins:
        commands::getPins(programmer);
        break;
    case Command::ShiftByte:
        commands::shiftByte(programmer, values.spinValue(input(action, 0)), selection(1));
        break;
    case Command::ShiftByteOutIn:
        commands::shiftByteOutIn(programmer, values.spinValue(input(action, 0)), selection(1),
                                 selection(2));
        break;
    case Command::CheckGoButton:
        commands::checkGoButton(programmer);
        break;
    case Command::CheckSupplyVoltage:
        commands::checkSupplyVoltage(programmer);
        break;
    case Command::ReadReturnedValue:
        return shown(action, commands::readReturnedValue(programmer));
    case Command::ReadProgrammerList:
        return shown(action, commands::readProgrammerList(programmer));
    }
    return std::nullopt;
}

std::optional<LabelUpdate> clickButton(const std::string& button, Programmer& programmer,
                                       const ControlValues& values) {
    const Control& entry = control(button);
    if (!entry.action)
        throw std::out_of_range(button + " is no button");
    return runButtonAction(*entry.action, programmer, values);
}

} // namespace zembra::window
