// The control table holds together: names, parents, tab orders and button actions refer to what
// exists, and it says what the window shows at start.

#include "tests/support/control_table_json.h"
#include "window/control_table.h"
#include "window/focus_chain.h"

#include <gtest/gtest.h>

#include <set>

namespace zembra::window {
namespace {

// The set holds just the names met so far, so looking up a parent in it also proves the order: a
// panel listed after its child, or a control naming itself as parent, fails.
TEST(ControlTable, NamesAreUniqueAndParentsArePanelsCreatedEarlier) {
    std::set<std::string> created;
    for (const Control& entry : controls()) {
        SCOPED_TRACE(entry.name);
        if (!entry.parent.empty()) {
            EXPECT_TRUE(created.count(entry.parent)) << "parent created later or missing";
            EXPECT_EQ(control(entry.parent).kind, ControlKind::Panel);
        }
        EXPECT_TRUE(created.insert(entry.name).second) << "name used twice";
    }
    // A fixed total, so adding or removing a control means changing this number too.
    EXPECT_EQ(created.size(), 25u);
}

// Tab orders are compared as pairs of parent and number. The same number may therefore appear in
// two panels, but not twice within one.
TEST(ControlTable, TabOrdersAreDistinctWithinEachParentAndLabelsTakeNone) {
    std::set<std::pair<std::string, int>> seen;
    for (const Control& entry : controls()) {
        SCOPED_TRACE(entry.name);
        if (entry.kind == ControlKind::Label) {
            EXPECT_EQ(entry.tabOrder, noTabStop);
            continue;
        }
        // Also catches a control other than a label that was left without a tab stop, provided
        // noTabStop is negative.
        EXPECT_GE(entry.tabOrder, 0);
        EXPECT_TRUE(seen.insert({entry.parent, entry.tabOrder}).second);
    }
}

TEST(ControlTable, EveryButtonAndOnlyButtonsHaveAnActionReadingControlsThatExist) {
    std::set<std::string> commands;
    for (const Control& entry : controls()) {
        SCOPED_TRACE(entry.name);
        // Compares presence with kind, so it fails both for a button without an action and for
        // another control that has one. Being an ASSERT, it ends the test at the first mismatch.
        ASSERT_EQ(entry.action.has_value(), entry.kind == ControlKind::Button);
        EXPECT_EQ(entry.range.has_value(), entry.kind == ControlKind::SpinEdit);
        if (!entry.action)
            continue;
        // The entry point and the inputs come from the action itself, not from a second list that
        // could drift away from the table.
        const testing::FirstClick click = testing::firstClick(*entry.action);
        commands.insert(click.entryPoint);
        for (const std::string& input : click.inputs) {
            // control throws for a name the table lacks, so a misspelt input fails the test here
            // before its kind is compared.
            const ControlKind kind = control(input).kind;
            EXPECT_TRUE(kind == ControlKind::ComboBox || kind == ControlKind::SpinEdit) << input;
        }
        if (!entry.action->resultLabel.empty()) {
            EXPECT_EQ(control(entry.action->resultLabel).kind, ControlKind::Label);
        }
        // Each caption names the entry point called, with one difference of case.
        const std::string called = click.entryPoint;
        // The one exception is the caption QSetActiveLed, whose entry point ends in LED; the other
        // captions must match letter for letter.
        EXPECT_EQ(entry.text, called == "QSetActiveLED" ? "QSetActiveLed" : called);
    }
    // The set drops repeats, so two buttons wired to the same command would bring the size below
    // 13.
    EXPECT_EQ(commands.size(), 13u) << "a command twice or missing";
}

TEST(ControlTable, WhatTheWindowShowsAtStart) {
    EXPECT_EQ(control("Label1").text, "Returned value:");
    EXPECT_EQ(control("Label3").text, "");
    EXPECT_EQ(control("Label2").text, "Input:");
    EXPECT_EQ(control("Button3").text, "QSetActiveLed");
    EXPECT_EQ(control("ComboBox4").items,
              (std::vector<std::string>{"L - HiZ", "L - Low", "L - High"}));
    EXPECT_EQ(control("ComboBox6").items, (std::vector<std::string>{"D", "L", "P", "I"}));
    const Control& spin = control("SpinEdit1");
    EXPECT_EQ(spin.parent, "Panel2");
    EXPECT_EQ(spin.text, "0");
    // The range is an optional, and reading it through the arrow needs it to be present; the test
    // of actions above checks that the spin edit has one.
    EXPECT_EQ(spin.range->minimum, 0);
    EXPECT_EQ(spin.range->maximum, 255);
    EXPECT_EQ(control("Button5").action->resultLabel, "Label1");
    EXPECT_EQ(control("Button13").action->resultLabel, "Label3");
}

// What a click and a command take by id is the control of that name, at its place in the table,
// though the table runs in creation order and the list in field order.
TEST(ControlTable, EachIdFindsItsListedControl) {
    for (int id = 0; id < listedControlCount; ++id) {
        const Control& entry = control(ControlId(id));
        EXPECT_EQ(entry.name, listedControls[id].name);
        EXPECT_EQ(&controls().at(tableIndex(ControlId(id))), &entry);
    }
    EXPECT_NE(tableIndex(names::Label1.id), std::size_t(names::Label1.id)); // the orders differ
}

TEST(ControlTable, UnknownNameIsAnError) {
    EXPECT_THROW(control("Button14"), std::out_of_range);
}

// Panels do not appear in the chain themselves. Their children take the panel's place, which is
// why the pin combo boxes sit between Button7 and Button8.
TEST(FocusChain, RunsThroughTheTabOrderWithPanelsOpenedInPlace) {
    EXPECT_EQ(
        focusChain(controls()),
        (std::vector<std::string>{"Button1",   "Button2",  "Button3",   "Button4",   "Button5",
                                  "Button6",   "Button7",  "ComboBox1", "ComboBox2", "ComboBox3",
                                  "ComboBox4", "Button8",  "SpinEdit1", "Button9",   "ComboBox5",
                                  "ComboBox6", "Button10", "Button11",  "Button12",  "Button13"}));
    EXPECT_EQ(firstFocus(controls()), "Button1");
}

TEST(FocusChain, FollowsTabOrderNotCreationOrder) {
    // Fills the fields the chain depends on and gives the rest placeholders. The initializer is
    // positional, so a new field in the middle of Control would shift these values.
    const auto stop = [](const char* name, const char* parent, ControlKind kind, int order) {
        return Control{name, kind, parent, {0, 0, 1, 1}, order, "", {}, {}, {}};
    };
    // Listed out of order on purpose of the check: the top level sorts to Early 0, Box 1, Late 2,
    // then Box opens into Inner1 and Inner2, and Caption drops out.
    const std::vector<Control> table{
        stop("Late", "", ControlKind::Button, 2),
        stop("Box", "", ControlKind::Panel, 1),
        stop("Inner2", "Box", ControlKind::Button, 1),
        stop("Inner1", "Box", ControlKind::ComboBox, 0),
        stop("Caption", "", ControlKind::Label, noTabStop),
        stop("Early", "", ControlKind::Button, 0),
    };
    EXPECT_EQ(focusChain(table), (std::vector<std::string>{"Early", "Inner1", "Inner2", "Late"}));
    EXPECT_EQ(firstFocus(table), "Early");
    // Without a single tab stop the result is an empty name, not an exception.
    EXPECT_EQ(firstFocus({stop("Caption", "", ControlKind::Label, noTabStop)}), "");
}

} // namespace
} // namespace zembra::window
