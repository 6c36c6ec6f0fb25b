// One recorded call made through a programmer: the arguments it was given, what it returned and
// stored, and a list written past its capacity caught.

#include "replay/call_runner.h"
#include "replay/list_overrun.h"
#include "tests/support/recording_programmer.h"
#include "trace_line/entry_point.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zembra::replay::CallAnswer;
using zembra::replay::RecordedCall;
using zembra::replay::runCall;
using zembra::testing::RecordingProgrammer;

RecordedCall recorded(std::string_view name, std::vector<std::int32_t> arguments = {}) {
    RecordedCall call;
    call.entryPoint = zembra::trace_line::entryPointNamed(name).value();
    call.arguments = std::move(arguments);
    return call;
}

TEST(CallRunner, MakesEachEntryPointWithItsArguments) {
    const std::vector<RecordedCall> calls = {
        recorded("QOpenZembra", {-1}),
        recorded("QCloseZembra"),
        recorded("QSetActiveLED", {2}),
        recorded("QPoweronVdd", {10000}),
        recorded("QPoweroffVdd"),
        recorded("QSetPins", {85}),
        recorded("QGetPins"),
        recorded("QShiftByte", {165, 3}),
        recorded("QShiftByte_OutIn", {7, 1, -1}),
        recorded("QCheckGoButton"),
        recorded("QCheckSupplyVoltage"),
        recorded("AGet"),
        recorded("AGetProgList", {6}),
    };
    RecordingProgrammer programmer;
    for (const RecordedCall& call : calls) {
        std::string expectedText = call.name();
        // Built to match the programmer's own text: QShiftByte with 165 and 3 must arrive as
        // "QShiftByte 165 3", and a call without arguments as its bare name.
        for (std::int32_t argument : call.arguments)
            expectedText += ' ' + std::to_string(argument);
        runCall(programmer, call);
        ASSERT_FALSE(programmer.calls.empty());
        EXPECT_EQ(toString(programmer.calls.back()), expectedText);
    }
    // The loop looks only at the last call, so this total catches an entry point called more than
    // once.
    EXPECT_EQ(programmer.calls.size(), calls.size());
}

TEST(CallRunner, TellsAValueStoredFromNone) {
    RecordingProgrammer programmer;
    programmer.getResult = 1;
    programmer.storeValue = true;
    programmer.value = 0;
    EXPECT_EQ(runCall(programmer, recorded("AGet")).answer, (CallAnswer{1, 0, {}, {}}));

    // With nothing stored the answer's value stays empty, although the programmer still holds 0 in
    // its own.
    programmer.storeValue = false;
    programmer.getResult = 0;
    EXPECT_EQ(runCall(programmer, recorded("AGet")).answer, (CallAnswer{0, {}, {}, {}}));
}

struct ListCase {
    const char* what;
    std::int32_t capacity;
    bool storeCount;
    std::int32_t count;
    std::vector<std::uint32_t> entries; // what the library stores, up to the capacity
    CallAnswer answer;
};

TEST(CallRunner, HoldsTheEntriesTheCountClaimsUpToTheCapacity) {
    // The count is kept as stored, while the entries stop at the capacity: a count of 5 with
    // capacity 2 gives two entries. A claimed entry that was not written is empty, so a count of 3
    // with one stored gives 0x1234 and two empties.
    const std::vector<ListCase> cases = {
        {"two stored", 6, true, 2, {0x1234, 0xABCDEF}, {1, {}, 2, {0x1234u, 0xABCDEFu}}},
        {"count beyond what was stored", 6, true, 3, {0x1234}, {1, {}, 3, {0x1234u, {}, {}}}},
        {"count beyond the capacity", 2, true, 5, {1, 2, 3}, {1, {}, 5, {1u, 2u}}},
        {"no count", 6, false, 0, {0x1234}, {1, {}, {}, {}}},
        {"negative count", 6, true, -1, {0x1234}, {1, {}, -1, {}}},
        {"capacity 0", 0, true, 1, {0x1234}, {1, {}, 1, {}}},
        {"an entry of all ones", 6, true, 1, {0xFFFFFFFF}, {1, {}, 1, {0xFFFFFFFFu}}},
    };
    for (const ListCase& c : cases) {
        RecordingProgrammer programmer;
        programmer.storeCount = c.storeCount;
        programmer.count = c.count;
        programmer.entries = c.entries;
        const auto outcome = runCall(programmer, recorded("AGetProgList", {c.capacity}));
        EXPECT_EQ(programmer.lastCapacity, c.capacity) << c.what;
        EXPECT_EQ(outcome.answer, c.answer) << c.what;
    }
}

// Writes a fixed number of entries, whatever the capacity.
class OverrunningProgrammer : public RecordingProgrammer {
public:
    explicit OverrunningProgrammer(int written) : written_(written) {}
    std::int32_t AGetProgList(std::uint32_t* list, std::int32_t, std::int32_t* count) override {
        // The test goes up to 70 entries for a capacity of 6, so runCall() has to pass a buffer
        // with room for at least 64 more, or this loop writes outside it.
        for (int i = 0; i < written_; ++i)
            list[i] = 0x55;
        *count = written_;
        return 1;
    }

private:
    int written_;
};

TEST(CallRunner, RefusesAListWrittenPastItsCapacity) {
    const struct {
        int written;
        std::string message; // empty: no overrun
    } cases[] = {
        {6, ""},
        {7, "AGetProgList: wrote 1 entry past the capacity of 6"},
        {6 + 64, "AGetProgList: wrote 64 entries past the capacity of 6"},
    };
    for (const auto& c : cases) {
        OverrunningProgrammer programmer(c.written);
        try {
            runCall(programmer, recorded("AGetProgList", {6}));
            // Reached only when nothing was thrown, so a case that expects a message fails here;
            // in the handler an empty message fails the same way.
            EXPECT_EQ(c.message, "") << c.written;
        } catch (const zembra::replay::ListOverrun& overrun) {
            EXPECT_EQ(overrun.what(), c.message) << c.written;
        }
    }
}

} // namespace
