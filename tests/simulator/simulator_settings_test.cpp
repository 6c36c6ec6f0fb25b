/*
 * Checks how setting strings become SimulatorSettings. Each case fills a SettingValues by hand,
 * with no environment involved, passes it to parseSimulatorSettings and compares both parts of the
 * result: the settings and the reported problems. A value that cannot be read leaves its own
 * default in place and adds one problem naming its variable, while the other values still take
 * effect. Two tests walk tables, one for the programmers, Go button and supply and one for hangs
 * and delays; the last looks at how a bad value is quoted.
 */
#include "simulator/simulator_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zembra::simulator {
namespace {

struct SettingsCase {
    std::string name;
    // Filled in the order programmers, Go button, supply. A value left out or given as nullopt
    // counts as not set, which is different from an empty string.
    SettingValues values;
    std::vector<std::uint32_t> programmers;
    bool goButtonHeld;
    std::int32_t supplyMillivolts;
    std::vector<std::string> problemVariables; // the variables reported, in order
};

// The list expected both when the variable is not set and when its value is malformed.
const std::vector<std::uint32_t> defaultProgrammers = {0x001234};

// An empty string means something different for each variable: for the programmers it is a valid
// list of none, for the Go button and the supply it is a malformed value. The limits go by value,
// not by length: twelve digits pass as 0000FFFFFFFF, while 100000000 needs 33 bits and is refused.
// The supply 2147483648 is one above the largest signed 32-bit number.
TEST(SimulatorSettings, ParsesTheVariables) {
    const std::vector<SettingsCase> cases = {
        {"nothing set", {}, defaultProgrammers, false, 5000, {}},
        {"all set", {"00abcd,FEDCBA98", "1", "3300"}, {0xABCD, 0xFEDCBA98}, true, 3300, {}},
        {"no programmers attached", {"", "0", "0"}, {}, false, 0, {}},
        {"blanks around serials", {" 1 , 2 "}, {0x1, 0x2}, false, 5000, {}},
        {"leading zeros beyond eight digits", {"0000FFFFFFFF"}, {0xFFFFFFFF}, false, 5000, {}},
        {"a serial above 32 bits",
         {"100000000"},
         defaultProgrammers,
         false,
         5000,
         {programmersVariable}},
        {"a serial that is not hexadecimal",
         {"12G4"},
         defaultProgrammers,
         false,
         5000,
         {programmersVariable}},
        {"a serial with a prefix",
         {"0x12"},
         defaultProgrammers,
         false,
         5000,
         {programmersVariable}},
        {"an empty serial between commas",
         {"1,,2"},
         defaultProgrammers,
         false,
         5000,
         {programmersVariable}},
        {"a trailing comma", {"1,"}, defaultProgrammers, false, 5000, {programmersVariable}},
        {"a Go button that is neither 0 nor 1",
         {std::nullopt, "yes"},
         defaultProgrammers,
         false,
         5000,
         {goButtonVariable}},
        {"an empty Go button",
         {std::nullopt, ""},
         defaultProgrammers,
         false,
         5000,
         {goButtonVariable}},
        {"a fractional supply",
         {std::nullopt, std::nullopt, "3.3"},
         defaultProgrammers,
         false,
         5000,
         {supplyVariable}},
        {"a negative supply",
         {std::nullopt, std::nullopt, "-1"},
         defaultProgrammers,
         false,
         5000,
         {supplyVariable}},
        {"a supply beyond 32 bits",
         {std::nullopt, std::nullopt, "2147483648"},
         defaultProgrammers,
         false,
         5000,
         {supplyVariable}},
        {"an empty supply",
         {std::nullopt, std::nullopt, ""},
         defaultProgrammers,
         false,
         5000,
         {supplyVariable}},
        {"every value malformed",
         {"zz", "2", "x"},
         defaultProgrammers,
         false,
         5000,
         {programmersVariable, goButtonVariable, supplyVariable}},
        {"one value malformed, the others still read",
         {"ab", "1", "mV"},
         {0xAB},
         true,
         5000,
         {supplyVariable}},
    };
    for (const SettingsCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const ParsedSettings parsed = parseSimulatorSettings(testCase.values);
        EXPECT_EQ(parsed.settings.programmers, testCase.programmers);
        EXPECT_EQ(parsed.settings.goButtonHeld, testCase.goButtonHeld);
        EXPECT_EQ(parsed.settings.supplyMillivolts, testCase.supplyMillivolts);
        // ASSERT, because the loop below indexes the expected variables by the position of each
        // problem and would run past their end if there were more problems than expected.
        ASSERT_EQ(parsed.problems.size(), testCase.problemVariables.size());
        for (std::size_t i = 0; i < parsed.problems.size(); ++i)
            EXPECT_NE(parsed.problems[i].find(testCase.problemVariables[i]), std::string::npos)
                << parsed.problems[i];
    }
}

// Which entry points hang and how long each takes, by position in device::entryPointNames.
TEST(SimulatorSettings, ParsesTheEntryPointsThatHangOrTakeTheirTime) {
    // Positions in the table of names, which also index the settings' arrays. The checks that
    // follow stop the test if the table's order changes, rather than let the cases look at the
    // wrong entry points.
    constexpr std::size_t qGetPins = 6, qCheckSupplyVoltage = 10, aGet = 11;
    ASSERT_STREQ(device::entryPointNames[qGetPins], "QGetPins");
    ASSERT_STREQ(device::entryPointNames[qCheckSupplyVoltage], "QCheckSupplyVoltage");
    ASSERT_STREQ(device::entryPointNames[aGet], "AGet");
    const struct {
        const char* name;
        std::optional<std::string> hangs;
        std::optional<std::string> delays;
        // The positions expected to hang; the others must be false.
        std::vector<std::size_t> hanging;
        // Pairs of position and milliseconds. A delay of 0 is not listed, since it equals the
        // default: "AGet : 0" must parse without a problem but leaves no trace in the settings.
        std::vector<std::pair<std::size_t, std::int64_t>> delayed;
        std::vector<std::string> problemVariables;
    } cases[] = {
        {"nothing set", std::nullopt, std::nullopt, {}, {}, {}},
        {"one that hangs", "QGetPins", std::nullopt, {qGetPins}, {}, {}},
        {"two that hang, with blanks", " QGetPins , AGet", std::nullopt, {qGetPins, aGet}, {}, {}},
        {"delays",
         std::nullopt,
         "QCheckSupplyVoltage:1500, AGet : 0",
         {},
         {{qCheckSupplyVoltage, 1500}},
         {}},
        {"the longest delay", std::nullopt, "AGet:3600000", {}, {{aGet, 3600000}}, {}},
        {"a name that is no entry point", "QGetPin", std::nullopt, {}, {}, {hangVariable}},
        {"names in the wrong case", "qgetpins", std::nullopt, {}, {}, {hangVariable}},
        {"an empty list of hangs", "", std::nullopt, {}, {}, {hangVariable}},
        {"a trailing comma", "QGetPins,", std::nullopt, {}, {}, {hangVariable}},
        {"a delay without its time", std::nullopt, "AGet", {}, {}, {delayVariable}},
        {"a negative delay", std::nullopt, "AGet:-5", {}, {}, {delayVariable}},
        {"a delay beyond an hour", std::nullopt, "AGet:3600001", {}, {}, {delayVariable}},
        {"one bad delay drops the whole list",
         "AGet",
         "QGetPins:5,AGet:x",
         {aGet},
         {},
         {delayVariable}},
    };
    // A list is taken whole or not at all: in "QGetPins:5,AGet:x" the first delay is well formed,
    // yet it is dropped with the second. The list of hangs is judged apart, so AGet still hangs in
    // that case. The longest delay taken is 3600000 ms, one hour; 3600001 is refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The other variables stay unset, so a problem can only come from the hangs or the delays.
        SettingValues values;
        values.hangs = c.hangs;
        values.delays = c.delays;
        const ParsedSettings parsed = parseSimulatorSettings(values);
        // The braces set every entry to false, so the case need name only the entry points that
        // hang.
        std::array<bool, device::entryPointCount> hangs{};
        for (const std::size_t i : c.hanging)
            hangs[i] = true;
        std::array<std::int64_t, device::entryPointCount> delays{};
        for (const auto& [i, milliseconds] : c.delayed)
            delays[i] = milliseconds;
        // Comparing the whole arrays also catches an entry point that was set without being asked
        // for.
        EXPECT_EQ(parsed.settings.hangs, hangs);
        EXPECT_EQ(parsed.settings.delayMilliseconds, delays);
        ASSERT_EQ(parsed.problems.size(), c.problemVariables.size());
        for (std::size_t i = 0; i < parsed.problems.size(); ++i)
            EXPECT_NE(parsed.problems[i].find(c.problemVariables[i]), std::string::npos)
                << parsed.problems[i];
    }
}

// A problem must stay one line even if the value holds line breaks or control characters, or its
// rest would read as a separate message. The value is quoted with escapes: a line feed becomes a
// backslash and n, and the byte 0x1B becomes \x1B.
TEST(SimulatorSettings, ReportsAMalformedValueOnOneLine) {
    struct Case {
        SettingValues values;
        // The escaped text, so its doubled backslashes stand for single ones in the message.
        std::string quoted; // how the value appears in the line
    };
    const std::vector<Case> cases = {
        {{std::nullopt, "maybe"}, "ZEMBRA_SIM_GO=\"maybe\""},
        {{"12\nzembra simulator: all is well"},
         "ZEMBRA_SIM_PROGRAMMERS=\"12\\nzembra simulator: all is well\""},
        {{std::nullopt, std::nullopt, "50\r\n\x1b"}, "ZEMBRA_SIM_SUPPLY_MV=\"50\\r\\n\\x1B\""},
    };
    for (const Case& testCase : cases) {
        const ParsedSettings parsed = parseSimulatorSettings(testCase.values);
        // Must hold before front() is used, which needs at least one problem.
        ASSERT_EQ(parsed.problems.size(), 1u);
        const std::string& problem = parsed.problems.front();
        EXPECT_NE(problem.find(testCase.quoted), std::string::npos) << problem;
        // Looks through the whole message for raw control characters, not just the quoted value,
        // so a line break at its end would fail as well.
        EXPECT_EQ(problem.find_first_of("\n\r\x1b"), std::string::npos) << problem;
    }
}

} // namespace
} // namespace zembra::simulator
