// The binding against the built simulator: every entry point bound by its own name, and
// libraries that can't be bound refused with the reason.

#include "device/dynamic_library.h"
#include "device/entry_points.h"
#include "device/library_binding.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zembra {
namespace {

// Reads the file afresh on each call, so a line must have reached it by the time the library call
// returns. A missing or empty file gives an empty string, which matches no expected trace line.
std::string lastLine(const std::string& path) {
    std::ifstream file(path);
    std::string last;
    for (std::string line; std::getline(file, line);)
        last = line;
    return last;
}

// One call through the binding, the line it leaves in the simulator's trace and its result.
struct Call {
    std::function<std::int32_t(device::Programmer&)> call;
    std::string traceLine;
    // For AGet this is the value it stored, not its return code; the lambdas give -1 when AGet
    // doesn't answer 1.
    std::int32_t result;
};

// Several entry points answer 1, so results alone wouldn't reveal two names bound the wrong way
// round, such as QPoweronVdd and QPoweroffVdd. The simulator's trace does, since it names the
// function that really ran and the arguments that arrived.
TEST(LibraryBinding, BindsEveryEntryPointToItsOwnName) {
    // The process id keeps test processes running at the same time from writing to one trace.
    const std::string tracePath =
        testing::TempDir() + "library_binding_test_" + std::to_string(getpid()) + ".trace";
    std::remove(tracePath.c_str());
    setenv("ZEMBRA_SIM_TRACE", tracePath.c_str(), 1);
    // The table expects one programmer, 0 after QCheckGoButton and 5000 after QCheckSupplyVoltage;
    // settings inherited from the environment could change those answers.
    unsetenv("ZEMBRA_SIM_PROGRAMMERS");
    unsetenv("ZEMBRA_SIM_GO");
    unsetenv("ZEMBRA_SIM_SUPPLY_MV");

    device::LibraryBinding::Result bound = device::LibraryBinding::bind(ZEMBRA_SIMULATOR_PATH);
    ASSERT_TRUE(bound.binding) << bound.error;
    EXPECT_EQ(bound.error, "");

    // The starting values differ from the expected 0x001234 and 1, so the checks after the loop
    // fail if AGetProgList stores nothing.
    std::uint32_t serial = 0;
    std::int32_t count = -1;
    std::int32_t reply = -1;
    // The order matters: each AGet reads back what the call before it left, such as 187 (10111011
    // in binary) after QGetPins, the same number QSetPins was given. The refused calls answer 0:
    // pins of 0x100, one more than a byte holds, a shift with 2 as its second argument, and any
    // use after QCloseZembra, here QSetActiveLED.
    const std::vector<Call> calls = {
        {[](device::Programmer& p) { return p.QOpenZembra(7); }, "QOpenZembra 7", 1},
        {[&](device::Programmer& p) { return p.AGetProgList(&serial, 1, &count); },
         "AGetProgList 1", 1},
        {[](device::Programmer& p) { return p.QSetActiveLED(2); }, "QSetActiveLED 2", 1},
        {[](device::Programmer& p) { return p.QPoweronVdd(3); }, "QPoweronVdd 3", 1},
        {[](device::Programmer& p) { return p.QPoweroffVdd(); }, "QPoweroffVdd", 1},
        {[](device::Programmer& p) { return p.QSetPins(0x100); }, "QSetPins 256", 0},
        {[](device::Programmer& p) { return p.QSetPins(0b10'11'10'11); }, "QSetPins 187", 1},
        {[](device::Programmer& p) { return p.QGetPins(); }, "QGetPins", 1},
        {[&](device::Programmer& p) { return p.AGet(&reply) == 1 ? reply : -1; }, "AGet",
         0b10'11'10'11},
        {[](device::Programmer& p) { return p.QShiftByte(4, 2); }, "QShiftByte 4 2", 0},
        {[](device::Programmer& p) { return p.QShiftByte(4, 3); }, "QShiftByte 4 3", 1},
        {[](device::Programmer& p) { return p.QShiftByte_OutIn(0x3C, 1, 2); },
         "QShiftByte_OutIn 60 1 2", 1},
        {[&](device::Programmer& p) { return p.AGet(&reply) == 1 ? reply : -1; }, "AGet", 0x3C},
        {[](device::Programmer& p) { return p.QCheckGoButton(); }, "QCheckGoButton", 1},
        {[&](device::Programmer& p) { return p.AGet(&reply) == 1 ? reply : -1; }, "AGet", 0},
        {[](device::Programmer& p) { return p.QCheckSupplyVoltage(); }, "QCheckSupplyVoltage", 1},
        {[&](device::Programmer& p) { return p.AGet(&reply) == 1 ? reply : -1; }, "AGet", 5000},
        {[](device::Programmer& p) { return p.QCloseZembra(); }, "QCloseZembra", 1},
        {[](device::Programmer& p) { return p.QSetActiveLED(1); }, "QSetActiveLED 1", 0},
    };
    std::set<std::string> reached;
    for (const Call& call : calls) {
        SCOPED_TRACE(call.traceLine);
        EXPECT_EQ(call.call(*bound.binding), call.result);
        EXPECT_EQ(lastLine(tracePath), call.traceLine);
        // The name is the trace line up to its first space; without a space, find gives npos and
        // substr keeps the whole line. The set folds the repeated calls into one name each.
        reached.insert(call.traceLine.substr(0, call.traceLine.find(' ')));
    }
    EXPECT_EQ(count, 1);
    EXPECT_EQ(serial, 0x001234u);
    // Guards the table itself: an entry point added to entryPointNames but not called above fails
    // here.
    EXPECT_EQ(reached, std::set<std::string>(std::begin(device::entryPointNames),
                                             std::end(device::entryPointNames)))
        << "every entry point is called";
    std::remove(tracePath.c_str());
}

TEST(LibraryBinding, RefusesALibraryLackingAnEntryPoint) {
    const device::LibraryBinding::Result bound =
        device::LibraryBinding::bind(ZEMBRA_BROKEN_SIMULATOR_PATH);
    EXPECT_FALSE(bound.binding);
    EXPECT_NE(bound.error.find(ZEMBRA_BROKEN_SIMULATOR_PATH), std::string::npos) << bound.error;
    EXPECT_NE(bound.error.find("QGetPins"), std::string::npos) << bound.error;
    // QShiftByte is also the start of QShiftByte_OutIn, so this one search rules out both names.
    EXPECT_EQ(bound.error.find("QShiftByte"), std::string::npos)
        << "only the missing entry point is named: " << bound.error;
    // The reason has to fit on one line.
    EXPECT_EQ(bound.error.find('\n'), std::string::npos) << bound.error;
}

TEST(LibraryBinding, RefusesAMissingFileWithTheLoadersReason) {
    const std::string path = testing::TempDir() + "no_such_folder/libzembra.so";
    // The expected reason comes from the loader itself, through a direct load of the same path, so
    // the test doesn't depend on the wording of one system.
    const std::string reason = device::DynamicLibrary(path).error();
    // Searching for an empty string succeeds at position 0, so an empty reason would make the last
    // check below pass whatever the error said.
    ASSERT_FALSE(reason.empty());

    const device::LibraryBinding::Result bound = device::LibraryBinding::bind(path);
    EXPECT_FALSE(bound.binding);
    EXPECT_NE(bound.error.find(path), std::string::npos) << bound.error;
    EXPECT_NE(bound.error.find(reason), std::string::npos) << bound.error;
}

#ifdef __linux__
} // namespace
} // namespace zembra

#include "tests/support/exported_names.h"

namespace zembra {
namespace {

// Comparing whole sets catches both directions: an entry point that isn't exported, and a helper
// or runtime symbol that leaks out beside them.
TEST(SimulatorLibrary, ExportsExactlyTheEntryPoints) {
    EXPECT_EQ(testing::exportedNames(ZEMBRA_NM, ZEMBRA_SIMULATOR_PATH),
              std::set<std::string>(std::begin(device::entryPointNames),
                                    std::end(device::entryPointNames)));
}
#endif

} // namespace
} // namespace zembra
