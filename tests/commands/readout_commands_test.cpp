/*
 * Runs the two readouts against a scripted programmer and compares the text they return. Each test
 * sets what the library answers and which of its outputs it stores, so that a result code, a count
 * and stored data can contradict each other. The calls recorded show what the readout asked for,
 * and an overrun has to surface as a LibraryFault instead of text.
 */
#include "commands/readout_commands.h"
#include "device/library_fault.h"
#include "tests/support/recording_programmer.h"

#include <gtest/gtest.h>

namespace zembra::commands {
namespace {

using testing::Call;
using testing::RecordingProgrammer;

TEST(ReadReturnedValue, ShowsTheValueOnlyWhenTheLibrarySaysItStoredOne) {
    RecordingProgrammer programmer;
    programmer.getResult = 1;
    programmer.storeValue = true;
    programmer.value = 26;
    EXPECT_EQ(readReturnedValue(programmer), "Returned value: 001A");

    // The value and storeValue stay set, so only the result of 0 can empty the text; each readout
    // makes one AGet call.
    programmer.getResult = 0;
    EXPECT_EQ(readReturnedValue(programmer), "Returned value: ");
    EXPECT_EQ(programmer.calls, (std::vector<Call>{{"AGet", {}}, {"AGet", {}}}));
}

// The readout has to zero its variable before the call, or a claimed but unstored value would show
// whatever the memory held.
TEST(ReadReturnedValue, ValueStartsAtZeroWhenTheLibraryClaimsButStoresNothing) {
    RecordingProgrammer programmer;
    programmer.getResult = 1;
    EXPECT_EQ(readReturnedValue(programmer), "Returned value: 0000");
}

TEST(ReadProgrammerList, PassesRoomForSixAndShowsWhatWasStored) {
    RecordingProgrammer programmer;
    programmer.storeCount = true;
    programmer.count = 2;
    programmer.entries = {0x1234, 0xABCDEF};
    EXPECT_EQ(readProgrammerList(programmer), "2, 001234, ABCDEF");
    EXPECT_EQ(programmer.calls, (std::vector<Call>{{"AGetProgList", {6}}}));
    EXPECT_EQ(programmer.lastCapacity, 6);
}

// The count is shown as reported, 7, but must not be used as the bound for reading a list with
// room for six.
TEST(ReadProgrammerList, CountAboveCapacityListsOnlyTheSixHeld) {
    RecordingProgrammer programmer;
    programmer.storeCount = true;
    programmer.count = 7;
    programmer.entries = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(readProgrammerList(programmer), "7, 000001, 000002, 000003, 000004, 000005, 000006");
}

TEST(ReadProgrammerList, NothingStoredShowsZeroEvenAfterAnEarlierList) {
    RecordingProgrammer programmer;
    programmer.storeCount = true;
    programmer.count = 3;
    programmer.entries = {1, 2, 3};
    // The text is dropped: this call is only here to leave a count of 3 and its entries behind,
    // which the next readout must not pick up.
    readProgrammerList(programmer);

    RecordingProgrammer silent; // stores neither count nor entries
    EXPECT_EQ(readProgrammerList(silent), "0");

    // A count stored without entries shows the zeroed entries, not stale memory.
    RecordingProgrammer countOnly;
    countOnly.storeCount = true;
    countOnly.count = 2;
    EXPECT_EQ(readProgrammerList(countOnly), "2, 000000, 000000");
}

TEST(ReadProgrammerList, WritingPastTheCapacityIsAnErrorSayingHowFar) {
    const struct {
        std::int32_t past;
        const char* message;
    } cases[] = {
        {1, "AGetProgList: wrote 1 entry past the capacity of 6"},
        {7, "AGetProgList: wrote 7 entries past the capacity of 6"},
        {64, "AGetProgList: wrote 64 entries past the capacity of 6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.past);
        RecordingProgrammer programmer;
        programmer.storeCount = true;
        // The count equals the capacity, so it gives no hint of the overrun; only the writes
        // behind the six entries do.
        programmer.count = 6;
        programmer.entries = {1, 2, 3, 4, 5, 6};
        programmer.overrunEntries = c.past;
        try {
            readProgrammerList(programmer);
            // Reached only when the readout returns normally, which would otherwise let the case
            // pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const device::LibraryFault& fault) {
            EXPECT_STREQ(fault.what(), c.message);
        }
    }
}

} // namespace
} // namespace zembra::commands
