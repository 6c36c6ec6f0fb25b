/*
 * Holds the window's fixed measures and its control table as function-local statics, and derives
 * the Tab order from such a table. Rows refer to their parent by name, and a panel's row stands
 * before those of its children, because the code that creates the controls looks a parent up among
 * those already made. focusChain starts with the rows that have no parent name, and appendTabStops
 * descends into a panel at the point where it meets one.
 */
#include "form_layout.h"

#include <algorithm>

namespace zembra::layout {

const WindowSpec& mainWindow() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const WindowSpec window{
        "ZEMBRA dll example", {294, 332, 605, 458}, "MS Sans Serif", 14, 120, 16, 0, 255};
    return window;
}

// Row order and tab order are independent: Button13 is the last row but has tab order 11. Tab
// orders start again at 0 inside a panel, so Button1 in the window and Button7 in Panel1 both have
// 0.
const std::vector<ControlSpec>& mainWindowControls() {
    using K = ControlKind;
    // clang-format off
    static const std::vector<ControlSpec> controls{
        {"Label1",    K::Label,    "",       {39, 349, 94, 16},   noTabStop, "Returned value:", {}},
        {"Label3",    K::Label,    "",       {160, 16, 3, 16},    noTabStop, "", {}},
        {"Button1",   K::Button,   "",       {20, 44, 109, 30},   0,  "QOpenZembra", {}},
        {"Button2",   K::Button,   "",       {20, 93, 109, 31},   1,  "QCloseZembra", {}},
        {"Button3",   K::Button,   "",       {20, 142, 109, 31},  2,  "QSetActiveLed", {}},
        {"Button4",   K::Button,   "",       {20, 191, 109, 31},  3,  "QPoweronVdd", {}},
        {"Button5",   K::Button,   "",       {39, 300, 110, 30},  4,  "AGet", {}},
        {"Button6",   K::Button,   "",       {20, 241, 109, 30},  5,  "QPoweroffVdd", {}},
        {"Panel1",    K::Panel,    "",       {158, 44, 109, 188}, 6,  "", {}},
        {"Button7",   K::Button,   "Panel1", {7, 138, 93, 31},    0,  "QSetPins", {}},
        {"ComboBox1", K::ComboBox, "Panel1", {10, 10, 90, 24},    1,  "", {"D - HiZ", "D - Low", "D - High"}},
        {"ComboBox2", K::ComboBox, "Panel1", {10, 39, 90, 24},    2,  "", {"C - HiZ", "C - Low", "C - High"}},
        {"ComboBox3", K::ComboBox, "Panel1", {10, 69, 90, 24},    3,  "", {"P - HiZ", "P - Low", "P - High"}},
        {"ComboBox4", K::ComboBox, "Panel1", {10, 98, 90, 24},    4,  "", {"L - HiZ", "L - Low", "L - High"}},
        {"Button8",   K::Button,   "",       {158, 241, 109, 30}, 7,  "QGetPins", {}},
        {"Panel2",    K::Panel,    "",       {276, 44, 139, 227}, 8,  "", {}},
        {"Label2",    K::Label,    "Panel2", {30, 89, 31, 16},    noTabStop, "Input:", {}},
        {"SpinEdit1", K::SpinEdit, "Panel2", {30, 20, 80, 26},    0,  "0", {}},
        {"Button9",   K::Button,   "Panel2", {20, 148, 109, 30},  1,  "QShiftByte", {}},
        {"ComboBox5", K::ComboBox, "Panel2", {30, 59, 80, 24},    2,  "", {"Mode 1", "Mode 3"}},
        {"ComboBox6", K::ComboBox, "Panel2", {30, 108, 70, 24},   3,  "", {"D", "L", "P", "I"}},
        {"Button10",  K::Button,   "Panel2", {20, 187, 109, 31},  4,  "QShiftByte_OutIn", {}},
        {"Button11",  K::Button,   "",       {423, 44, 146, 30},  9,  "QCheckGoButton", {}},
        {"Button12",  K::Button,   "",       {423, 93, 146, 31},  10, "QCheckSupplyVoltage", {}},
        {"Button13",  K::Button,   "",       {20, 8, 109, 25},    11, "AGetProgList", {}},
    };
    // clang-format on
    return controls;
}

namespace {

// Gathers the parent's tab stops, sorts them and appends their names to chain, calling itself
// where a stop is a panel. The panel's own name is not added. In the window's table Button6 (5) is
// followed by Panel1 (6), which yields Button7 and ComboBox1 to ComboBox4, and then by Button8
// (7).
void appendTabStops(const std::vector<ControlSpec>& controls, const std::string& parent,
                    std::vector<std::string>& chain) {
    // These point into the caller's vector, which must not change during the walk.
    std::vector<const ControlSpec*> stops;
    for (const ControlSpec& control : controls)
        if (control.parent == parent && control.tabOrder != noTabStop)
            stops.push_back(&control);
    // A stable sort keeps controls with equal tab orders in the order of their rows.
    std::stable_sort(stops.begin(), stops.end(), [](const ControlSpec* a, const ControlSpec* b) {
        return a->tabOrder < b->tabOrder;
    });
    for (const ControlSpec* control : stops) {
        if (control->kind == ControlKind::Panel)
            appendTabStops(controls, control->name, chain);
        else
            chain.push_back(control->name);
    }
}

} // namespace

// A control whose parent cannot be reached from the window's own rows is left out.
std::vector<std::string> focusChain(const std::vector<ControlSpec>& controls) {
    std::vector<std::string> chain;
    appendTabStops(controls, "", chain);
    return chain;
}

} // namespace zembra::layout
