/*
 * Checks the names that accessibleName derives from entries of the control table, first against
 * fixed expected names for a sample of controls, then across the whole table for names that are
 * empty or repeated.
 */
#include "window/accessible_name.h"
#include "window/control_table.h"

#include <gtest/gtest.h>

#include <set>

namespace zembra::window {
namespace {

TEST(AccessibleName, SettingsAreNamedByWhatTheySet) {
    const std::pair<const char*, const char*> cases[] = {
        {"ComboBox1", "Pin D"}, {"ComboBox2", "Pin C"},       {"ComboBox3", "Pin P"},
        {"ComboBox4", "Pin L"}, {"SpinEdit1", "Data byte"},   {"ComboBox5", "Shift mode"},
        {"ComboBox6", "Input"}, {"Button3", "QSetActiveLed"}, {"Label2", "Input:"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(accessibleName(control(name)), expected) << name;
}

TEST(AccessibleName, EveryFocusableControlHasANameOfItsOwn) {
    std::set<std::string> seen;
    for (const Control& entry : controls()) {
        // Labels have no tab stop and panels are containers, so neither has to have a name here.
        if (entry.tabOrder == noTabStop || entry.kind == ControlKind::Panel)
            continue;
        const std::string name = accessibleName(entry);
        EXPECT_FALSE(name.empty()) << entry.name;
        // insert gives false for a name already in the set, so the message points at the later of
        // the two controls.
        EXPECT_TRUE(seen.insert(name).second) << entry.name << " repeats " << name;
    }
}

} // namespace
} // namespace zembra::window
