/*
 * Runs seven connection commands through one parameterized test. Each parameter pairs a command
 * function with the call it has to make, and the test compares the recorder's whole list, so extra
 * calls fail too.
 */
#include "commands/connection_commands.h"
#include "tests/support/recording_programmer.h"

#include <gtest/gtest.h>

namespace zembra::commands {
namespace {

using testing::Call;
using testing::RecordingProgrammer;

struct FixedRequest {
    void (*command)(device::Programmer&);
    Call expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in FixedRequest's
// namespace; failures then show the call and not raw bytes.
void PrintTo(const FixedRequest& request, std::ostream* out) {
    *out << testing::toString(request.expected);
}

class ConnectionCommand : public ::testing::TestWithParam<FixedRequest> {};

// The second run on the same programmer shows that repeating a command gives the same call again.
TEST_P(ConnectionCommand, MakesExactlyItsOneCallEachTime) {
    RecordingProgrammer programmer;
    GetParam().command(programmer);
    GetParam().command(programmer);
    EXPECT_EQ(programmer.calls, (std::vector<Call>{GetParam().expected, GetParam().expected}));
}

// The call's name becomes the test's name, so it has to be unique here and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllSeven, ConnectionCommand,
                         ::testing::Values(FixedRequest{openZembra, {"QOpenZembra", {-1}}},
                                           FixedRequest{closeZembra, {"QCloseZembra", {}}},
                                           FixedRequest{setActiveLed, {"QSetActiveLED", {-1}}},
                                           FixedRequest{powerOnVdd, {"QPoweronVdd", {10000}}},
                                           FixedRequest{powerOffVdd, {"QPoweroffVdd", {}}},
                                           FixedRequest{checkGoButton, {"QCheckGoButton", {}}},
                                           FixedRequest{checkSupplyVoltage,
                                                        {"QCheckSupplyVoltage", {}}}),
                         [](const auto& info) { return info.param.expected.name; });

} // namespace
} // namespace zembra::commands
