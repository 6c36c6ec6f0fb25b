#include "control_table.h"

#include <stdexcept>

namespace zembra::window {

namespace {

Control label(const char* name, const char* parent, Rect place, const char* text) {
    return {name, ControlKind::Label, parent, place, noTabStop, text, {}, {}, {}};
}

Control button(const char* name, const char* parent, Rect place, int tabOrder, const char* caption,
               ButtonAction action) {
    return {name, ControlKind::Button, parent, place, tabOrder, caption, {}, action, {}};
}

Control panel(const char* name, Rect place, int tabOrder) {
    return {name, ControlKind::Panel, "", place, tabOrder, "", {}, {}, {}};
}

Control comboBox(const char* name, const char* parent, Rect place, int tabOrder,
                 std::vector<std::string> items) {
    return {name, ControlKind::ComboBox, parent, place, tabOrder, "", items, {}, {}};
}

Control spinEdit(const char* name, const char* parent, Rect place, int tabOrder,
                 const char* startText, SpinRange range) {
    return {name, ControlKind::SpinEdit, parent, place, tabOrder, startText, {}, {}, range};
}

ButtonAction does(Command command, std::vector<std::string> inputs = {},
                  std::string resultLabel = {}) {
    return {command, std::move(inputs), std::move(resultLabel)};
}

} // namespace

const std::vector<Control>& controls() {
    using C = Command;
    const std::vector<std::string> pins{"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4"};
    // clang-format off
    static const std::vector<Control> table{
        label("Label1", "", {39, 349, 94, 16}, "Returned value:"),
        label("Label3", "", {160, 16, 3, 16}, ""),
        button("Button1", "", {20, 44, 109, 30}, 0, "QOpenZembra", does(C::OpenZembra)),
        button("Button2", "", {20, 93, 109, 31}, 1, "QCloseZembra", does(C::CloseZembra)),
        button("Button3", "", {20, 142, 109, 31}, 2, "QSetActiveLed", does(C::SetActiveLed)),
        button("Button4", "", {20, 191, 109, 31}, 3, "QPoweronVdd", does(C::PowerOnVdd)),
        button("Button5", "", {39, 300, 110, 30}, 4, "AGet",
               does(C::ReadReturnedValue, {}, "Label1")),
        button("Button6", "", {20, 241, 109, 30}, 5, "QPoweroffVdd", does(C::PowerOffVdd)),
        panel("Panel1", {158, 44, 109, 188}, 6),
        button("Button7", "Panel1", {7, 138, 93, 31}, 0, "QSetPins", does(C::SetPins, pins)),
        comboBox("ComboBox1", "Panel1", {10, 10, 90, 24}, 1, {"D - HiZ", "D - Low", "D - High"}),
        comboBox("ComboBox2", "Panel1", {10, 39, 90, 24}, 2, {"C - HiZ", "C - Low", "C - High"}),
        comboBox("ComboBox3", "Panel1", {10, 69, 90, 24}, 3, {"P - HiZ", "P - Low", "P - High"}),
        comboBox("ComboBox4", "Panel1", {10, 98, 90, 24}, 4, {"L - HiZ", "L - Low", "L - High"}),
        button("Button8", "", {158, 241, 109, 30}, 7, "QGetPins", does(C::GetPins)),
        panel("Panel2", {276, 44, 139, 227}, 8),
        label("Label2", "Panel2", {30, 89, 31, 16}, "Input:"),
        spinEdit("SpinEdit1", "Panel2", {30, 20, 80, 26}, 0, "0", {0, 255}),
        button("Button9", "Panel2", {20, 148, 109, 30}, 1, "QShiftByte",
               does(C::ShiftByte, {"SpinEdit1", "ComboBox5"})),
        comboBox("ComboBox5", "Panel2", {30, 59, 80, 24}, 2, {"Mode 1", "Mode 3"}),
        comboBox("ComboBox6", "Panel2", {30, 108, 70, 24}, 3, {"D", "L", "P", "I"}),
        button("Button10", "Panel2", {20, 187, 109, 31}, 4, "QShiftByte_OutIn",
               does(C::ShiftByteOutIn, {"SpinEdit1", "ComboBox5", "ComboBox6"})),
        button("Button11", "", {423, 44, 146, 30}, 9, "QCheckGoButton", does(C::CheckGoButton)),
        button("Button12", "", {423, 93, 146, 31}, 10, "QCheckSupplyVoltage",
               does(C::CheckSupplyVoltage)),
        button("Button13", "", {20, 8, 109, 25}, 11, "AGetProgList",
               does(C::ReadProgrammerList, {}, "Label3")),
    };
    // clang-format on
    return table;
}

const Control& control(const std::string& name) {
    for (const Control& entry : controls())
        if (entry.name == name)
            return entry;
    throw std::out_of_range("no control named " + name);
}

} // namespace zembra::window
