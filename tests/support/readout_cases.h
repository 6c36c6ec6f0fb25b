#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace zembra::testing {

// A start of the window on the simulator: its settings (the environment it reads when it is
// loaded), the buttons clicked in order, and the two readouts afterwards.
struct ReadoutCase {
    const char* name;
    std::map<std::string, std::string> settings;
    std::vector<const char*> clicks;
    const char* label1;
    const char* label3;
};

inline void PrintTo(const ReadoutCase& c, std::ostream* out) {
    *out << c.name;
}

// The readouts every window must show, written out once for all suites that run a window on the
// simulator: the windows' own tests take them from here, the desktop scripts from the control
// table's JSON, which carries them.
inline const ReadoutCase readoutCases[] = {
    {"NothingPending", {}, {"Button5"}, "Returned value: ", ""},
    {"Supply",
     {{"ZEMBRA_SIM_SUPPLY_MV", "5000"}},
     {"Button1", "Button12", "Button5"},
     "Returned value: 1388",
     ""},
    {"SmallSupply",
     {{"ZEMBRA_SIM_SUPPLY_MV", "10"}},
     {"Button1", "Button12", "Button5"},
     "Returned value: 000A",
     ""},
    {"WideSupply",
     {{"ZEMBRA_SIM_SUPPLY_MV", "1193046"}},
     {"Button1", "Button12", "Button5"},
     "Returned value: 123456",
     ""},
    {"GoHeld",
     {{"ZEMBRA_SIM_GO", "1"}},
     {"Button1", "Button11", "Button5"},
     "Returned value: 0001",
     ""},
    {"GoReleased",
     {{"ZEMBRA_SIM_GO", "0"}},
     {"Button1", "Button11", "Button5"},
     "Returned value: 0000",
     ""},
    // The reply is taken once; a second AGet finds nothing.
    {"ReplyTakenOnce", {}, {"Button1", "Button12", "Button5", "Button5"}, "Returned value: ", ""},
    // Every pin starts high-impedance: 01 in each field.
    {"PinsAtStart", {}, {"Button1", "Button8", "Button5"}, "Returned value: 0055", ""},
    {"OneProgrammer",
     {{"ZEMBRA_SIM_PROGRAMMERS", "001234"}},
     {"Button13"},
     "Returned value:",
     "1, 001234"},
    {"ThreeProgrammers",
     {{"ZEMBRA_SIM_PROGRAMMERS", "001234,abcdef,7"}},
     {"Button13"},
     "Returned value:",
     "3, 001234, ABCDEF, 000007"},
    {"WideSerials",
     {{"ZEMBRA_SIM_PROGRAMMERS", "FFFFFFFF,1000000"}},
     {"Button13"},
     "Returned value:",
     "2, FFFFFFFF, 1000000"},
    {"NoProgrammer", {{"ZEMBRA_SIM_PROGRAMMERS", ""}}, {"Button13"}, "Returned value:", "0"},
    // Only six fit the list the window passes; the count is still all of them.
    {"EightProgrammers",
     {{"ZEMBRA_SIM_PROGRAMMERS", "1,2,3,4,5,6,7,8"}},
     {"Button13"},
     "Returned value:",
     "8, 000001, 000002, 000003, 000004, 000005, 000006"},
};

// The variables of the simulator's settings, each cleared before a case sets its own.
inline const char* const simulatorSettingVariables[] = {"ZEMBRA_SIM_PROGRAMMERS", "ZEMBRA_SIM_GO",
                                                        "ZEMBRA_SIM_SUPPLY_MV"};

} // namespace zembra::testing
