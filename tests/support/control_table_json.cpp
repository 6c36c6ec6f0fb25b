/*
 * Builds one JSON document by hand from the window's facts, its control table and its focus order.
 * controlTableJson joins the parts; controlJson writes one control, with quoted, list and rect for
 * the values in it. For a control with an action, firstClick runs the window's own dispatcher on a
 * recording programmer and on starting values that note each read, so the call and the inputs in
 * the document are observed rather than listed a second time.
 */
#include "tests/support/control_table_json.h"

#include "tests/support/recording_programmer.h"
#include "window/button_dispatch.h"
#include "window/control_table.h"
#include "window/focus_chain.h"
#include "window/starting_values.h"
#include "window/window_facts.h"

#include <cstdio>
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

    std::int32_t selectionIndex(const std::string& comboBox) const override {
        read.push_back(comboBox);
        return starting_.selectionIndex(comboBox);
    }
    std::int32_t spinValue(const std::string& spinEdit) const override {
        read.push_back(spinEdit);
        return starting_.spinValue(spinEdit);
    }

private:
    window::StartingValues starting_;
};

std::string controlJson(const window::Control& control) {
    // A control that is no tab stop gets the JSON value null for its tab order, not the number of
    // noTabStop.
    std::string out =
        "    {\"name\": " + quoted(control.name) + ", \"kind\": \"" + kindName(control.kind) +
        "\", \"parent\": " + quoted(control.parent) + ",\n     \"place\": " + rect(control.place) +
        ", \"tabOrder\": " +
        (control.tabOrder == window::noTabStop ? "null" : std::to_string(control.tabOrder)) +
        ",\n     \"text\": " + quoted(control.text) + ", \"items\": " + list(control.items);
    // The keys for an action, and those for a range below, are left out when the control has none,
    // so a script must test for them.
    if (control.action) {
        const FirstClick click = firstClick(*control.action);
        out += ",\n     \"entryPoint\": " + quoted(click.entryPoint) +
               ", \"inputs\": " + list(click.inputs) +
               ", \"resultLabel\": " + quoted(control.action->resultLabel) +
               ", \"firstCall\": " + quoted(click.call);
    }
    if (control.range)
        out += ",\n     \"minimum\": " + std::to_string(control.range->minimum) +
               ", \"maximum\": " + std::to_string(control.range->maximum);
    return out + "}";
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
    // JSON allows no comma after the last element: of three controls, those at 0 and 1 get one and
    // that at 2 does not.
    for (std::size_t i = 0; i < table.size(); ++i)
        out += controlJson(table[i]) + (i + 1 < table.size() ? ",\n" : "\n");
    out += "  ],\n  \"focusChain\": " + list(window::focusChain(table)) +
           ",\n  \"firstFocus\": " + quoted(window::firstFocus(table)) + "\n}\n";
    return out;
}

} // namespace zembra::testing
