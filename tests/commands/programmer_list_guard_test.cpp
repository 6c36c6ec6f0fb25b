// The programmer list's guard against a real library that writes past the capacity: within the
// guard, an error saying how far; beyond it, the fault of the call; and the next call is sound.

#include "commands/readout_commands.h"
#include "device/library_binding.h"
#include "device/library_fault.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace zembra::commands {
namespace {

TEST(ProgrammerListGuard, AnOverrunByTheRealLibraryIsAnErrorOfTheCall) {
    device::LibraryBinding::Result bound = device::LibraryBinding::bind(ZEMBRA_MISBEHAVING_PATH);
    ASSERT_TRUE(bound.binding) << bound.error;
    const struct {
        const char* overrun;
        std::string messageStart;
    } cases[] = {
        {"1", "AGetProgList: wrote 1 entry past the capacity of 6"},
        {"7", "AGetProgList: wrote 7 entries past the capacity of 6"},
        {"64", "AGetProgList: wrote 64 entries past the capacity of 6"},
        {"4000000", "AGetProgList: invalid memory access at address 0x"},
    };
    for (const auto& c : cases) {
        const std::string misbehaviour = std::string("AGetProgList=overrun:") + c.overrun;
        SCOPED_TRACE(misbehaviour);
        setenv("ZEMBRA_MISBEHAVE", misbehaviour.c_str(), 1);
        try {
            readProgrammerList(*bound.binding);
            ADD_FAILURE() << "no error";
        } catch (const device::LibraryFault& fault) {
            EXPECT_EQ(std::string(fault.what()).rfind(c.messageStart, 0), 0u) << fault.what();
        }
        EXPECT_EQ(readReturnedValue(*bound.binding), "Returned value: 002A");
    }
    unsetenv("ZEMBRA_MISBEHAVE");
    EXPECT_EQ(readProgrammerList(*bound.binding),
              "6, F00000, F00001, F00002, F00003, F00004, F00005");
}

} // namespace
} // namespace zembra::commands
