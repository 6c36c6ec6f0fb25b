// The built library, loaded once with settings and a trace file from the environment: every
// entry point called through the binding, with the replies and the trace it gives.

#include "library_binding.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> lines(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> result;
    for (std::string line; std::getline(file, line);)
        result.push_back(line);
    return result;
}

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

std::int32_t fetched(zembra::Programmer& programmer) {
    std::int32_t value = -1;
    EXPECT_EQ(programmer.AGet(&value), 1);
    return value;
}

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

    zembra::LibraryBinding::Result bound;
    {
        StandardErrorCapture capture(errorsPath);
        bound = zembra::LibraryBinding::bind(ZEMBRA_SIMULATOR_PATH);
    }
    ASSERT_TRUE(bound.binding) << bound.error;
    zembra::Programmer& programmer = *bound.binding;

    const std::vector<std::string> errors = lines(errorsPath);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ZEMBRA_SIM_GO"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("maybe"), std::string::npos) << errors[0];

    EXPECT_EQ(programmer.QOpenZembra(-1), 1);
    std::uint32_t serials[6] = {};
    std::int32_t count = -1;
    EXPECT_EQ(programmer.AGetProgList(serials, 6, &count), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(serials[0], 0xABCDu);
    EXPECT_EQ(serials[1], 0xFEDCBA98u);
    EXPECT_EQ(programmer.QSetActiveLED(2), 1);
    EXPECT_EQ(programmer.QPoweronVdd(5), 1);
    EXPECT_EQ(programmer.QSetPins(56), 1);
    EXPECT_EQ(programmer.QGetPins(), 1);
    EXPECT_EQ(fetched(programmer), 121);
    EXPECT_EQ(programmer.QShiftByte(165, 1), 1);
    EXPECT_EQ(programmer.QShiftByte_OutIn(421, 3, 2), 1);
    EXPECT_EQ(fetched(programmer), 165);
    EXPECT_EQ(programmer.QCheckGoButton(), 1);
    EXPECT_EQ(fetched(programmer), 0) << "a malformed setting leaves the Go button released";
    EXPECT_EQ(programmer.QCheckSupplyVoltage(), 1);
    EXPECT_EQ(fetched(programmer), 3300);
    EXPECT_EQ(programmer.QPoweroffVdd(), 1);
    std::int32_t nothing = -1;
    EXPECT_EQ(programmer.AGet(&nothing), 0);
    EXPECT_EQ(nothing, -1);
    EXPECT_EQ(programmer.QCloseZembra(), 1);
    EXPECT_EQ(programmer.QGetPins(), 0);

    const std::vector<std::string> expectedTrace = {
        "an earlier run",
        "QOpenZembra -1",
        "AGetProgList 6",
        "QSetActiveLED 2",
        "QPoweronVdd 5",
        "QSetPins 56",
        "QGetPins",
        "AGet",
        "QShiftByte 165 1",
        "QShiftByte_OutIn 421 3 2",
        "AGet",
        "QCheckGoButton",
        "AGet",
        "QCheckSupplyVoltage",
        "AGet",
        "QPoweroffVdd",
        "AGet",
        "QCloseZembra",
        "QGetPins",
    };
    EXPECT_EQ(lines(tracePath), expectedTrace);

    std::remove(tracePath.c_str());
    std::remove(errorsPath.c_str());
}

} // namespace
