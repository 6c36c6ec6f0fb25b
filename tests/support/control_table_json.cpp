#include "tests/support/control_table_json.h"

#include "tests/support/fresh_window_calls.h"
#include "tests/support/readout_cases.h"
#include "tests/support/recording_programmer.h"
#include "window/button_dispatch.h"
#include "window/control_table.h"
#include "window/focus_chain.h"
#include "window/starting_values.h"
#include "window/window_facts.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace zembra::testing {

namespace {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string list(const std::vector<std::string>& texts) {
    std::string out = "[";
    // The separator goes before each text but the first; an empty vector gives [].
    for (std::size_t i = 0; i < texts.size(); ++i)
        out += (i ? ", " : "") + quoted(texts[i]);
    return out + "]";
}

std::string rect(const window::Rect& place) {
    return "{\"left\": " + std::to_string(place.left) + ", \"top\": " + std::to_string(place.top) +
           ", \"width\": " + std::to_string(place.width) +
           ", \"height\": " + std::to_string(place.height) + "}";
}

const char* kindName(window::ControlKind kind) {
    // Without a default a compiler can warn when a new kind has no name here; a value outside the
    // enum gives an empty name.
    switch (kind) {
    case window::ControlKind::Label:
        return "label";
    case window::ControlKind::Button:
        return "button";
    case window::ControlKind::Panel:
        return "panel";
    case window::ControlKind::ComboBox:
        return "comboBox";
    case window::ControlKind::SpinEdit:
        return "spinEdit";
    }
    return "";
}

// The controls' starting values, noting which controls are read.
class NotedStartingValues : public window::ControlValues {
public:
    // Mutable because the overrides that add to it are const. Names stand in the order of reading,
    // and a control read twice stands twice.
    mutable std::vector<std::string> read;

    std::int32_t
    selectionIndex(window::ControlName<window::ControlKind::ComboBox> comboBox) const override {
        read.push_back(comboBox.text());
        return starting_.selectionIndex(comboBox);
    }
    std::int32_t
    spinValue(window::ControlName<window::ControlKind::SpinEdit> spinEdit) const override {
        read.push_back(spinEdit.text());
        return starting_.spinValue(spinEdit);
    }

private:
    window::StartingValues starting_;
};

std::string controlJson(const window::Control& control) {
    std::string out =
        "    {\"name\": " + quoted(control.name) + ", \"kind\": \"" + kindName(control.kind) +
        "\", \"parent\": " + quoted(control.parent) + ",\n     \"place\": " + rect(control.place) +
        ", \"tabOrder\": " +
        (control.tabOrder == window::noTabStop ? "null" : std::to_string(control.tabOrder)) +
        ",\n     \"text\": " + quoted(control.text) + ", \"items\": " + list(control.items);
    if (control.action) {
        // The entry point and the inputs are the table's; the first call is written out, so that
        // a script comparing calls finds a table row gone wrong.
        const FirstClick click = firstClick(*control.action);
        out += ",\n     \"entryPoint\": " + quoted(click.entryPoint) +
               ", \"inputs\": " + list(click.inputs) +
               ", \"resultLabel\": " + quoted(control.action->resultLabel) +
               ", \"firstCall\": " + quoted(toString(freshWindowCall(control.name)));
    }
    if (control.range)
        out += ",\n     \"minimum\": " + std::to_string(control.range->minimum) +
               ", \"maximum\": " + std::to_string(control.range->maximum);
    return out + "}";
}

std::string readoutJson(const ReadoutCase& readout) {
    std::string settings = "{";
    for (const auto& [variable, value] : readout.settings)
        settings += (settings.size() > 1 ? ", " : "") + quoted(variable) + ": " + quoted(value);
    return "    {\"name\": " + quoted(readout.name) + ", \"settings\": " + settings +
           "},\n     \"clicks\": " +
           list(std::vector<std::string>(readout.clicks.begin(), readout.clicks.end())) +
           ", \"label1\": " + quoted(readout.label1) + ", \"label3\": " + quoted(readout.label3) +
           "}";
}

} // namespace

FirstClick firstClick(const window::ButtonAction& action) {
    RecordingProgrammer recorder;
    NotedStartingValues values;
    window::runButtonAction(action, recorder, values);
    // The reads are copied only after the action has run; before that the list is empty.
    FirstClick click{{}, {}, values.read};
    // An action that makes no call leaves call and entryPoint empty; of several calls only the
    // first is kept.
    if (!recorder.calls.empty()) {
        click.call = toString(recorder.calls.front());
        click.entryPoint = recorder.calls.front().name;
    }
    return click;
}

std::string controlTableJson() {
    const window::WindowFacts& facts = window::mainWindow();
    std::string out = "{\n  \"window\": {\"caption\": " + quoted(facts.caption) +
                      ", \"outer\": " + rect(facts.outer) +
                      ",\n             \"fontFamily\": " + quoted(facts.fontFamily) +
                      ", \"fontPixelHeight\": " + std::to_string(facts.fontPixelHeight) +
                      ", \"designDpi\": " + std::to_string(facts.designDpi) +
                      ", \"designZeroHeight\": " + std::to_string(facts.designZeroHeight) +
                      "},\n  \"controls\": [\n";
    const std::vector<window::Control>& table = window::controls();
    for (std::size_t i = 0; i < table.size(); ++i)
        out += controlJson(table[i]) + (i + 1 < table.size() ? ",\n" : "\n");
    out += "  ],\n  \"focusChain\": " + list(window::focusChain(table)) +
           ",\n  \"firstFocus\": " + quoted(window::firstFocus(table)) + ",\n  \"readouts\": [\n";
    for (std::size_t i = 0; i < std::size(readoutCases); ++i)
        out += readoutJson(readoutCases[i]) + (i + 1 < std::size(readoutCases) ? ",\n" : "\n");
    out += "  ]\n}\n";
    return out;
}

} // namespace zembra::testing
