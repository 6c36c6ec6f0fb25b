// The built library, loaded once with settings and a trace file from the environment: every
// entry point called through the binding, with the replies and the trace it gives.

#include "device/library_binding.h"
#include "tests/support/call_by_line.h"
#include "tests/support/file_lines.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using zembra::testing::fileLines;

// Standard error, sent to a file while the library is loaded.
class StandardErrorCapture {
public:
    explicit StandardErrorCapture(const std::string& path) : saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, STDERR_FILENO);
        close(file);
    }
    ~StandardErrorCapture() {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }

private:
    int saved_;
};

TEST(SimulatorLibrary, AnswersAndTracesEveryEntryPoint) {
    const std::string stem =
        testing::TempDir() + "simulator_library_test_" + std::to_string(getpid());
    const std::string tracePath = stem + ".trace";
    const std::string errorsPath = stem + ".errors";
    std::ofstream(tracePath) << "an earlier run\n";
    setenv("ZEMBRA_SIM_TRACE", tracePath.c_str(), 1);
    setenv("ZEMBRA_SIM_PROGRAMMERS", "00abcd,FEDCBA98", 1);
    setenv("ZEMBRA_SIM_GO", "maybe", 1);
    setenv("ZEMBRA_SIM_SUPPLY_MV", "3300", 1);

    zembra::device::LibraryBinding::Result bound;
    {
        StandardErrorCapture capture(errorsPath);
        bound = zembra::device::LibraryBinding::bind(ZEMBRA_SIMULATOR_PATH);
    }
    ASSERT_TRUE(bound.binding) << bound.error;
    zembra::device::Programmer& programmer = *bound.binding;

    const std::vector<std::string> errors = fileLines(errorsPath);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ZEMBRA_SIM_GO"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("maybe"), std::string::npos) << errors[0];

    // Each call, and what the caller sees afterwards.
    const struct {
        const char* call;
        const char* seen;
    } calls[] = {
        {"QOpenZembra -1", "1"},
        {"AGetProgList 6", "1 count 2 list 00ABCD FEDCBA98 EEEEEEEE EEEEEEEE EEEEEEEE EEEEEEEE "
                           "guard EEEEEEEE EEEEEEEE"},
        {"QSetActiveLED 2", "1"},
        {"QPoweronVdd 5", "1"},
        {"QSetPins 56", "1"},
        {"QGetPins", "1"},
        {"AGet", "1 value 121"},
        {"QShiftByte 165 1", "1"},
        {"QShiftByte_OutIn 421 3 2", "1"},
        {"AGet", "1 value 165"},
        {"QCheckGoButton", "1"},
        {"AGet", "1 value 0"}, // a malformed setting leaves the Go button released
        {"QCheckSupplyVoltage", "1"},
        {"AGet", "1 value 3300"},
        {"QPoweroffVdd", "1"},
        {"AGet", "0 value -7"}, // nothing is pending
        {"QCloseZembra", "1"},
        {"QGetPins", "0"},
    };
    std::vector<std::string> expectedTrace = {"an earlier run"};
    for (const auto& c : calls) {
        EXPECT_EQ(zembra::testing::callByLine(programmer, c.call), c.seen) << c.call;
        expectedTrace.push_back(c.call);
    }
    EXPECT_EQ(fileLines(tracePath), expectedTrace);

    std::remove(tracePath.c_str());
    std::remove(errorsPath.c_str());
}

} // namespace
