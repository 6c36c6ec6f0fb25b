/*
 * Holds the window's controls as constant rows, checked against the list of controls while
 * compiling, and turns them into Control objects on first use. Builders for each kind of control
 * fill in the fields that kind lacks, while calls and shows wrap a command in a function of one
 * common signature. Running a button's action enters that function, which reads the values it
 * needs, calls the command and returns text for a readout only. Lookups by id use an index built
 * once; lookups by name walk the table.
 */
#include "window/control_table.h"

#include "commands/connection_commands.h"
#include "commands/pin_commands.h"
#include "commands/readout_commands.h"

#include <array>
#include <stdexcept>

namespace zembra::window {

namespace {

using namespace names;
using Kind = ControlKind;

// A row of the table as the compiler can check it against the list of controls.
struct Row {
    ControlId id;
    Kind kind;
    // Empty for a control that sits on the window itself, otherwise the panel's name.
    const char* parent;
    // Counted from the parent's corner: Button7 at {7, 138} in Panel1 at {158, 44} lies near {165,
    // 182} in the window.
    Rect place;
    // Starts again at 0 in each parent, so Button1 on the window, Button7 in Panel1 and SpinEdit1
    // in Panel2 all have 0.
    int tabOrder;
    const char* text;
    std::array<const char*, 4> items; // unused places are null
    // Null for every kind but a button; toControl tells by this whether the control gets an
    // action.
    ButtonRun run;
    const char* resultLabel;
    std::optional<SpinRange> range;
};

// The parent of a control: the window itself, or a panel.
struct Parent {
    const char* name;
    // Implicit, so that a row can name Panel1 directly; the constructor from a string is explicit,
    // which keeps a mistyped panel name from passing as a parent.
    constexpr Parent(ControlName<Kind::Panel> panel) : name(panel.text()) {}
    constexpr explicit Parent(const char* name) : name(name) {}
};
constexpr Parent form{""};

// A button's command and the label that shows its result.
struct Action {
    ButtonRun run;
    const char* resultLabel;
};

constexpr Row label(ControlName<Kind::Label> name, Parent parent, Rect place, const char* text) {
    return {name.id, Kind::Label, parent.name, place, noTabStop, text, {}, nullptr, "", {}};
}

constexpr Row button(ControlName<Kind::Button> name, Parent parent, Rect place, int tabOrder,
                     const char* caption, Action action) {
    return {name.id, Kind::Button, parent.name,        place, tabOrder, caption,
            {},      action.run,   action.resultLabel, {}};
}

// Takes no parent: a panel always lies on the window itself, so panels can't be nested through
// this builder.
constexpr Row panel(ControlName<Kind::Panel> name, Rect place, int tabOrder) {
    return {name.id, Kind::Panel, "", place, tabOrder, "", {}, nullptr, "", {}};
}

// A shorter item list leaves the remaining places null, as ComboBox5 does with two of its four; a
// fifth item would not compile until the array grows.
constexpr Row comboBox(ControlName<Kind::ComboBox> name, Parent parent, Rect place, int tabOrder,
                       std::array<const char*, 4> items) {
    return {name.id, Kind::ComboBox, parent.name, place, tabOrder, "", items, nullptr, "", {}};
}

constexpr Row spinEdit(ControlName<Kind::SpinEdit> name, Parent parent, Rect place, int tabOrder,
                       const char* startText, SpinRange range) {
    return {name.id, Kind::SpinEdit, parent.name, place, tabOrder, startText,
            {},      nullptr,        "",          range};
}

// The values a command reads, each from the control of its kind.
std::int32_t selection(const ControlValues& values, ControlName<Kind::ComboBox> comboBox) {
    return values.selectionIndex(comboBox);
}
std::int32_t spin(const ControlValues& values, ControlName<Kind::SpinEdit> spinEdit) {
    return values.spinValue(spinEdit);
}

// What the pin and shift commands read from the controls, field by field.
commands::PinSelections pinSelections(const ControlValues& values) {
    // Filled by position, so the order must follow the fields of PinSelections: the four boxes
    // offer the states of D, C, P and L in turn.
    return {selection(values, ComboBox1), selection(values, ComboBox2),
            selection(values, ComboBox3), selection(values, ComboBox4)};
}
commands::ShiftInputs shiftInputs(const ControlValues& values) {
    return {spin(values, SpinEdit1), selection(values, ComboBox5)};
}
commands::ShiftOutInInputs shiftOutInInputs(const ControlValues& values) {
    // Both shift buttons share SpinEdit1 and ComboBox5; only this one also reads ComboBox6.
    return {spin(values, SpinEdit1), selection(values, ComboBox5), selection(values, ComboBox6)};
}

// The command is a template argument rather than a stored value, so each command gets a function
// of its own whose address can stand in a constant row.
template <auto command>
std::optional<std::string> runFixed(device::Programmer& programmer, const ControlValues&) {
    command(programmer);
    return std::nullopt;
}
// The controls are read before the command is entered, so an error while reading them leaves the
// programmer untouched.
template <auto command, auto read>
std::optional<std::string> runReading(device::Programmer& programmer, const ControlValues& values) {
    command(programmer, read(values));
    return std::nullopt;
}
template <auto command>
std::optional<std::string> runShown(device::Programmer& programmer, const ControlValues&) {
    return command(programmer);
}

// The command with fixed arguments, or with what read takes from the controls.
template <auto command> constexpr Action calls() {
    // The empty label name goes with the missing text: runButtonAction reports no update for such
    // a button.
    return {&runFixed<command>, ""};
}
template <auto command, auto read> constexpr Action calls() {
    return {&runReading<command, read>, ""};
}
// The readout whose text the label shows.
template <auto command> constexpr Action shows(ControlName<Kind::Label> label) {
    // Taking the label by its kind makes a row that names a button or a panel as its result fail
    // to compile.
    return {&runShown<command>, label.text()};
}

// Each button names the command it runs and, where the command reads the controls, what it
// reads from them.
// clang-format off
constexpr Row rows[] = {
    label(Label1, form, {39, 349, 94, 16}, "Returned value:"),
    label(Label3, form, {160, 16, 3, 16}, ""),
    button(Button1, form, {20, 44, 109, 30}, 0, "QOpenZembra", calls<commands::openZembra>()),
    button(Button2, form, {20, 93, 109, 31}, 1, "QCloseZembra", calls<commands::closeZembra>()),
    button(Button3, form, {20, 142, 109, 31}, 2, "QSetActiveLed",
           calls<commands::setActiveLed>()),
    button(Button4, form, {20, 191, 109, 31}, 3, "QPoweronVdd", calls<commands::powerOnVdd>()),
    button(Button5, form, {39, 300, 110, 30}, 4, "AGet",
           shows<commands::readReturnedValue>(Label1)),
    button(Button6, form, {20, 241, 109, 30}, 5, "QPoweroffVdd", calls<commands::powerOffVdd>()),
    panel(Panel1, {158, 44, 109, 188}, 6),
    button(Button7, Panel1, {7, 138, 93, 31}, 0, "QSetPins",
           calls<commands::setPins, pinSelections>()),
    comboBox(ComboBox1, Panel1, {10, 10, 90, 24}, 1, {"D - HiZ", "D - Low", "D - High"}),
    comboBox(ComboBox2, Panel1, {10, 39, 90, 24}, 2, {"C - HiZ", "C - Low", "C - High"}),
    comboBox(ComboBox3, Panel1, {10, 69, 90, 24}, 3, {"P - HiZ", "P - Low", "P - High"}),
    comboBox(ComboBox4, Panel1, {10, 98, 90, 24}, 4, {"L - HiZ", "L - Low", "L - High"}),
    button(Button8, form, {158, 241, 109, 30}, 7, "QGetPins", calls<commands::getPins>()),
    panel(Panel2, {276, 44, 139, 227}, 8),
    label(Label2, Panel2, {30, 89, 31, 16}, "Input:"),
    spinEdit(SpinEdit1, Panel2, {30, 20, 80, 26}, 0, "0", {0, 255}),
    button(Button9, Panel2, {20, 148, 109, 30}, 1, "QShiftByte",
           calls<commands::shiftByte, shiftInputs>()),
    comboBox(ComboBox5, Panel2, {30, 59, 80, 24}, 2, {"Mode 1", "Mode 3"}),
    comboBox(ComboBox6, Panel2, {30, 108, 70, 24}, 3, {"D", "L", "P", "I"}),
    button(Button10, Panel2, {20, 187, 109, 31}, 4, "QShiftByte_OutIn",
           calls<commands::shiftByteOutIn, shiftOutInInputs>()),
    button(Button11, form, {423, 44, 146, 30}, 9, "QCheckGoButton",
           calls<commands::checkGoButton>()),
    button(Button12, form, {423, 93, 146, 31}, 10, "QCheckSupplyVoltage",
           calls<commands::checkSupplyVoltage>()),
    button(Button13, form, {20, 8, 109, 25}, 11, "AGetProgList",
           shows<commands::readProgrammerList>(Label3)),
};
// clang-format on

// Every control of the list has exactly one row, and every row its control.
constexpr bool rowsMatchTheList() {
    // Together with the search below this rules out surplus rows: as many rows as listed controls,
    // and each control found once.
    if (int(std::size(rows)) != listedControlCount)
        return false;
    for (int id = 0; id < listedControlCount; ++id) {
        int found = 0;
        // The kind has to agree as well, so a row with the right id but another kind counts as
        // missing. A row given twice yields 2 and fails too.
        for (const Row& row : rows)
            if (int(row.id) == id && row.kind == listedControls[id].kind)
                ++found;
        if (found != 1)
            return false;
    }
    return true;
}
// tableIndex depends on this: an id without a row would keep the index 0 and quietly stand for the
// first row.
static_assert(rowsMatchTheList(), "the control table and the list of controls differ");

Control toControl(const Row& row) {
    std::vector<std::string> items;
    // Skips the unused places, so ComboBox5 ends up with two items and a button with none.
    for (const char* item : row.items)
        if (item)
            items.emplace_back(item);
    std::optional<ButtonAction> action;
    if (row.run)
        action = ButtonAction{row.run, row.resultLabel};
    // The name comes from the list by id, not from the row, so the two can't disagree.
    return {listedControls[int(row.id)].name,
            row.kind,
            row.parent,
            row.place,
            row.tabOrder,
            row.text,
            items,
            action,
            row.range};
}

} // namespace

const std::vector<Control>& controls() {
    // Built once, on the first call, and never changed afterwards, so references to its entries
    // stay valid until the program's static objects are destroyed.
    static const std::vector<Control> table = [] {
        std::vector<Control> built;
        for (const Row& row : rows)
            built.push_back(toControl(row));
        return built;
    }();
    return table;
}

std::size_t tableIndex(ControlId id) {
    // Needed because the rows are not in the list's order: Label3 is last in the list, id 24, but
    // second in the table, so its entry here is 1.
    static const std::array<std::size_t, listedControlCount> byId = [] {
        std::array<std::size_t, listedControlCount> places{};
        for (std::size_t place = 0; place < std::size(rows); ++place)
            places[std::size_t(rows[place].id)] = place;
        return places;
    }();
    return byId[std::size_t(id)];
}

const Control& control(ControlId id) {
    // Works because controls() keeps the order of the rows, which the index counts by.
    return controls()[tableIndex(id)];
}

const Control& control(const std::string& name) {
    // The comparison is exact, case included, and an empty or unknown name falls through to the
    // exception.
    for (const Control& entry : controls())
        if (entry.name == name)
            return entry;
    throw std::out_of_range("no control named " + name);
}

} // namespace zembra::window
