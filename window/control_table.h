#pragma once

#include "device/programmer.h"
#include "window/control_list.h"
#include "window/control_values.h"
#include "window/rect.h"
#include "window/spin_range.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The main window's controls as plain data, at the design resolution, in the order they are
// created. Every front end builds its window from this table and runs its buttons from it.
namespace zembra::window {

// The tab order of a control that takes no focus (labels).
inline constexpr int noTabStop = -1;

// A button's one command: reads what it needs from the controls, makes its one call and gives
// the text to show, if it shows one.
using ButtonRun = std::optional<std::string> (*)(device::Programmer& programmer,
                                                 const ControlValues& values);

// What a button does when clicked.
struct ButtonAction {
    ButtonRun run;
    // The label that shows the command's result; empty when nothing is shown.
    std::string resultLabel;
};

struct Control {
    std::string name; // also the front end's object name
    ControlKind kind;
    std::string parent;                 // empty: the window itself
    Rect place;                         // relative to the parent's client area
    int tabOrder;                       // within the parent; noTabStop for labels
    std::string text;                   // caption, or the spin edit's starting text
    std::vector<std::string> items;     // combo box items; the first is selected at start
    std::optional<ButtonAction> action; // buttons only
    std::optional<SpinRange> range;     // spin edits only
};

// Every control of the main window, in creation order.
const std::vector<Control>& controls();

// The control of that name; throws std::out_of_range when there is none.
const Control& control(const std::string& name);

// The control of that id, and its place in controls(): what a click and a command take, with no
// look-up by name.
const Control& control(ControlId id);
std::size_t tableIndex(ControlId id);

} // namespace zembra::window
