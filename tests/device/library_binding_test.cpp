// The binding against the built simulator: every entry point bound by its own name, and
// libraries that can't be bound refused with the reason.

#include "device/dynamic_library.h"
#include "device/entry_points.h"
#include "device/library_binding.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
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
    const std::string reason = device::DynamicLibrary(path).error();
    ASSERT_FALSE(reason.empty());

    const device::LibraryBinding::Result bound = device::LibraryBinding::bind(path);
    EXPECT_FALSE(bound.binding);
    EXPECT_NE(bound.error.find(path), std::string::npos) << bound.error;
    EXPECT_NE(bound.error.find(reason), std::string::npos) << bound.error;
}

std::string contentsOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// A file of the test's own, named as the programmer library ends its name, holding contents.
std::string libraryFile(const std::string& contents) {
    static int made = 0;
    const std::string path = testing::TempDir() + "library_binding_test_" +
                             std::to_string(getpid()) + "_" + std::to_string(++made) + "_" +
                             device::programmerLibraryName;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
    return path;
}

// A little-endian field of a file's bytes, read or written in place.
std::uint64_t fieldOf(const std::string& file, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= std::uint64_t(static_cast<unsigned char>(file[at + i])) << 8 * i;
    return value;
}

void setField(std::string& file, std::size_t at, int bytes, std::uint64_t value) {
    for (int i = 0; i < bytes; ++i)
        file[at + i] = static_cast<char>(value >> 8 * i);
}

// The library with made-up headers that place part of it past its end: on Linux its last loaded
// segment 64 KiB longer (in the file and in memory), on Windows its first section's bytes
// starting 4 KiB past the end.
std::string pointingPastItsEnd(std::string file) {
#ifdef _WIN32
    const std::size_t signature = fieldOf(file, 60, 4);
    const std::size_t firstSection = signature + 24 + fieldOf(file, signature + 20, 2);
    setField(file, firstSection + 20, 4, file.size() + 4096);
#else
    const std::size_t table = fieldOf(file, 32, 8);
    std::size_t lastLoaded = 0;
    for (std::size_t i = 0; i < fieldOf(file, 56, 2); ++i)
        if (fieldOf(file, table + 56 * i, 4) == 1) // PT_LOAD
            lastLoaded = table + 56 * i;
    for (std::size_t size : {lastLoaded + 32, lastLoaded + 40})
        setField(file, size, 8, fieldOf(file, size, 8) + 65536);
#endif
    return file;
}

// The number that follows text in line; 0 when text is not there.
std::uint64_t numberAfter(const std::string& line, const std::string& text) {
    const std::size_t at = line.find(text);
    return at == std::string::npos ? 0 : std::stoull(line.substr(at + text.size()));
}

// Partial copies of the simulator, and a copy whose headers point past its end: each refused in
// one line, with the file's length and what its headers need, before the loader maps it (on Linux
// the loader would end the process with SIGBUS). A copy cut exactly where its loaded parts end is
// bound and answers.
TEST(LibraryBinding, RefusesALibraryShorterThanItsHeadersSay) {
    const std::string whole = contentsOf(ZEMBRA_SIMULATOR_PATH);
    ASSERT_GT(whole.size(), 12000u);
#ifdef _WIN32
    const std::string header = "its headers need ";
    const std::string headers = header;
    const std::string parts = "its sections need ";
    const std::string inTheFirstThousand = headers; // the headers take 1536 bytes
    const std::string is = " is cut short: ";
#else
    const std::string header = "its header needs ";
    const std::string headers = "its program headers need ";
    const std::string parts = "its segments need ";
    const std::string inTheFirstThousand = parts;
    const std::string is = ": it is cut short: ";
#endif
    const auto refusal = [](const std::string& contents) {
        const std::string path = libraryFile(contents);
        const device::LibraryBinding::Result bound = device::LibraryBinding::bind(path);
        EXPECT_FALSE(bound.binding);
        EXPECT_NE(bound.error.find(path), std::string::npos) << bound.error;
        EXPECT_EQ(bound.error.find('\n'), std::string::npos) << bound.error;
        std::remove(path.c_str());
        return bound.error;
    };

    const std::string atFourThousand = refusal(whole.substr(0, 4000));
    EXPECT_NE(atFourThousand.find(is + "4000 bytes, " + parts), std::string::npos)
        << atFourThousand;
    const std::size_t needed = static_cast<std::size_t>(numberAfter(atFourThousand, parts));
    ASSERT_GT(needed, 12000u) << atFourThousand;
    ASSERT_LT(needed, whole.size()) << atFourThousand;

    const struct {
        std::size_t length;
        std::string need; // the parts that need more, followed by how much
    } cuts[] = {
        {40, header},   {300, headers},      {1000, inTheFirstThousand},
        {12000, parts}, {needed - 1, parts},
    };
    for (const auto& cut : cuts) {
        SCOPED_TRACE("cut at " + std::to_string(cut.length));
        const std::string line = refusal(whole.substr(0, cut.length));
        EXPECT_NE(line.find(is + std::to_string(cut.length) + " bytes, " + cut.need),
                  std::string::npos)
            << line;
        const std::uint64_t said = numberAfter(line, cut.need);
        EXPECT_GT(said, cut.length) << line;
        if (cut.need == parts) {
            EXPECT_EQ(said, needed) << line;
        }
    }

    const std::string pastItsEnd = pointingPastItsEnd(whole.substr(0, needed));
    const std::string line = refusal(pastItsEnd);
    EXPECT_NE(line.find(is + std::to_string(pastItsEnd.size()) + " bytes, " + parts),
              std::string::npos)
        << line;
    EXPECT_GT(numberAfter(line, parts), pastItsEnd.size()) << line;

    const std::string exact = libraryFile(whole.substr(0, needed));
    {
        const device::LibraryBinding::Result bound = device::LibraryBinding::bind(exact);
        ASSERT_TRUE(bound.binding) << bound.error;
        EXPECT_EQ(bound.binding->QCloseZembra(), 1);
    }
    std::remove(exact.c_str());
}

#ifdef __linux__
// A text by the library's name: the loader's reason, with the path named once.
TEST(LibraryBinding, NamesATextFileOnce) {
    const std::string path = libraryFile("see the vendor's notes\n");
    const device::LibraryBinding::Result bound = device::LibraryBinding::bind(path);
    EXPECT_FALSE(bound.binding);
    EXPECT_EQ(bound.error, "cannot load the programmer library " + path + ": file too short");
    std::remove(path.c_str());
}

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
