/*
 * Drives the simulated programmer through tables of requests and the results they must give. Each
 * case gets a fresh SimulatedProgrammer built from its settings, and run plays the steps in order
 * on that one object, so a step sees the state left by those before it. A reading takes two calls:
 * a request such as QGetPins leaves a reply pending, and a later AGet fetches it, which fetched
 * folds into one number to compare. Tests that do not fit the tables, on state, listing, delays
 * and hangs, call the programmer directly.
 */
#include "simulator/simulated_programmer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace zembra::simulator {
namespace {

// What a step of AGet gives when nothing was pending, and when it stored a value regardless.
constexpr std::int32_t nothingPending = std::numeric_limits<std::int32_t>::min();
// One above the lowest 32-bit value, so it cannot overflow and stays distinct from nothingPending.
// No step expects it, so an AGet that stores without answering 1 fails whichever step made it.
constexpr std::int32_t storedWithoutReply = nothingPending + 1;

// One request and the result it must give.
struct Step {
    std::string text;
    // Takes the programmer as an argument, so that steps can be written down before run has built
    // the programmer they act on.
    std::function<std::int32_t(device::Programmer&)> call;
    // For a plain request this is the return code; for a fetch it is the number fetched gives,
    // that is the stored value or a marker.
    std::int32_t expected;
};

// The request written once, as the step's text and as its code.
#define CALL(request, result)                                                                      \
    Step {                                                                                         \
#request, [](device::Programmer & programmer) { return programmer.request; }, result       \
    }

// Folds AGet's return code and the stored value into one number. With 85 pending, AGet answers 1
// and the result is 85; with nothing pending it answers otherwise, the variable keeps its marker
// and the result is nothingPending.
std::int32_t fetched(device::Programmer& programmer) {
    constexpr std::int32_t untouched = 0x5EED5EED;
    std::int32_t value = untouched;
    if (programmer.AGet(&value) == 1)
        return value;
    // A refused fetch must also leave the caller's variable alone, and a changed one is told apart
    // here.
    return value == untouched ? nothingPending : storedWithoutReply;
}

// A step that passes only if AGet answers 1 and stores exactly this value.
Step fetches(std::int32_t value) {
    return {"AGet -> " + std::to_string(value), fetched, value};
}
// A step that passes only if AGet does not answer 1 and leaves the caller's variable untouched.
Step fetchesNothing() {
    return {"AGet -> nothing", fetched, nothingPending};
}

struct Case {
    std::string name;
    std::vector<Step> steps;
    // The default lets a case that needs no special settings leave this field out.
    SimulatorSettings settings = {};
};

// With an empty list QOpenZembra answers 0, so this is the way to a programmer that cannot be
// opened.
SimulatorSettings withoutProgrammers() {
    SimulatorSettings settings;
    settings.programmers.clear();
    return settings;
}

SimulatorSettings withGoButtonHeld() {
    SimulatorSettings settings;
    settings.goButtonHeld = true;
    return settings;
}

SimulatorSettings withSupply(std::int32_t millivolts) {
    SimulatorSettings settings;
    settings.supplyMillivolts = millivolts;
    return settings;
}

// Plays each case on its own programmer, so that no pins, pending reply or open state carry over
// from one case to the next.
void run(const std::vector<Case>& cases) {
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        SimulatedProgrammer programmer(testCase.settings);
        // EXPECT rather than ASSERT lets the later steps run after a failure. They then act on the
        // state the failed step left, so the first failure of a case is the one to read first.
        for (const Step& step : testCase.steps)
            EXPECT_EQ(step.call(programmer), step.expected) << step.text;
    }
}

TEST(SimulatedProgrammer, OpensAndCloses) {
    // A refused request is checked by its effect as well as its result: QSetPins(0xFF) answers 0
    // while closed, and after opening the pins still read 85 rather than 255. Closing empties the
    // reply slot too, since reopening does not bring back the reading requested before.
    run({
        {"every request but opening is refused while closed",
         {CALL(QSetActiveLED(1), 0), CALL(QPoweronVdd(3), 0), CALL(QPoweroffVdd(), 0),
          CALL(QSetPins(0xFF), 0), CALL(QGetPins(), 0), CALL(QShiftByte(1, 1), 0),
          CALL(QShiftByte_OutIn(1, 1, 0), 0), CALL(QCheckGoButton(), 0),
          CALL(QCheckSupplyVoltage(), 0), fetchesNothing()}},
        {"a refused request changes nothing",
         {CALL(QSetPins(0xFF), 0), CALL(QOpenZembra(0), 1), CALL(QGetPins(), 1), fetches(85)}},
        {"any number opens",
         {CALL(QOpenZembra(-1), 1), CALL(QCheckSupplyVoltage(), 1), fetches(5000),
          CALL(QOpenZembra(7), 1), CALL(QGetPins(), 1), fetches(85)}},
        {"without a programmer attached it stays closed",
         {CALL(QOpenZembra(0), 0), CALL(QGetPins(), 0), fetchesNothing()},
         withoutProgrammers()},
        {"closing refuses further requests",
         {CALL(QOpenZembra(0), 1), CALL(QCloseZembra(), 1), CALL(QGetPins(), 0)}},
        {"closing drops the pending reply",
         {CALL(QOpenZembra(0), 1), CALL(QGetPins(), 1), CALL(QCloseZembra(), 1),
          CALL(QOpenZembra(0), 1), fetchesNothing()}},
        {"closing while closed succeeds", {CALL(QCloseZembra(), 1)}},
    });
}

// The pin word holds four fields of two bits, one for each pin, and 85 is 0b01'01'01'01, the state
// after opening. Setting 0b00'11'10'00 changes only the two middle fields and gives 0b01'11'10'01;
// setting 0b00'00'00'10 then changes only the lowest and gives 0b01'11'10'10.
TEST(SimulatedProgrammer, SetsAndReadsPins) {
    // In the refusal case 0x1AA has a low byte that would be a valid word, but bit 8 is set. The
    // pins must still read 85 afterwards, so the low byte was not applied either.
    run({
        {"all pins are high impedance at first",
         {CALL(QOpenZembra(0), 1), CALL(QGetPins(), 1), fetches(0b01'01'01'01)}},
        {"a field of 0 leaves its pin as it is",
         {CALL(QOpenZembra(0), 1), CALL(QSetPins(0b00'11'10'00), 1), CALL(QGetPins(), 1),
          fetches(0b01'11'10'01), CALL(QSetPins(0b00'00'00'10), 1), CALL(QGetPins(), 1),
          fetches(0b01'11'10'10), CALL(QSetPins(0), 1), CALL(QGetPins(), 1),
          fetches(0b01'11'10'10)}},
        {"every pin takes every state",
         {CALL(QOpenZembra(0), 1), CALL(QSetPins(0b11'10'11'11), 1), CALL(QGetPins(), 1),
          fetches(0b11'10'11'11), CALL(QSetPins(0b10'11'01'10), 1), CALL(QGetPins(), 1),
          fetches(0b10'11'01'10)}},
        {"bits above the low byte refuse the whole word",
         {CALL(QOpenZembra(0), 1), CALL(QSetPins(0x1AA), 0), CALL(QSetPins(-1), 0),
          CALL(QSetPins(std::numeric_limits<std::int32_t>::min()), 0), CALL(QGetPins(), 1),
          fetches(85)}},
    });
}

// Unlike the pin word, a shifted value may have bits above the low byte: they are dropped, so
// 0x1A5 comes back as 0xA5 and -1 as 0xFF. The mode must be 1 or 3, and input selectors outside 0
// to 3 are refused.
TEST(SimulatedProgrammer, ShiftsBytes) {
    run({
        {"shifting out accepts modes 1 and 3 only and reads nothing back",
         {CALL(QOpenZembra(0), 1), CALL(QShiftByte(0xA5, 1), 1), CALL(QShiftByte(0xA5, 3), 1),
          CALL(QShiftByte(0xA5, 0), 0), CALL(QShiftByte(0xA5, 2), 0), CALL(QShiftByte(0xA5, 4), 0),
          fetchesNothing()}},
        {"the target echoes the low byte",
         {CALL(QOpenZembra(0), 1), CALL(QShiftByte_OutIn(0x1A5, 1, 0), 1), fetches(0xA5),
          CALL(QShiftByte_OutIn(0x5A, 3, 3), 1), fetches(0x5A), CALL(QShiftByte_OutIn(-1, 1, 2), 1),
          fetches(0xFF)}},
        {"shifting in refuses other modes and input selectors",
         {CALL(QOpenZembra(0), 1), CALL(QShiftByte_OutIn(1, 2, 0), 0),
          CALL(QShiftByte_OutIn(1, 0, 0), 0), CALL(QShiftByte_OutIn(1, 1, 4), 0),
          CALL(QShiftByte_OutIn(1, 3, -1), 0), fetchesNothing()}},
    });
}

// The request's own result tells only that the reading was taken. A released Go button therefore
// gives 1 from QCheckGoButton and 0 from the AGet that follows.
TEST(SimulatedProgrammer, ReadsTheGoButtonAndTheSupply) {
    run({
        {"the Go button is not held by default",
         {CALL(QOpenZembra(0), 1), CALL(QCheckGoButton(), 1), fetches(0)}},
        {"a held Go button reads 1",
         {CALL(QOpenZembra(0), 1), CALL(QCheckGoButton(), 1), fetches(1)},
         withGoButtonHeld()},
        {"the supply reads 5000 mV by default",
         {CALL(QOpenZembra(0), 1), CALL(QCheckSupplyVoltage(), 1), fetches(5000)}},
        {"the supply reads the level set",
         {CALL(QOpenZembra(0), 1), CALL(QCheckSupplyVoltage(), 1), fetches(3300)},
         withSupply(3300)},
    });
}

// There is a single reply slot, not a queue. QGetPins leaves 85 in it, QCheckSupplyVoltage
// overwrites that with 5000, the first fetch gives 5000 and the second finds nothing.
TEST(SimulatedProgrammer, KeepsOneReplyPending) {
    run({
        {"fetching clears the reply",
         {CALL(QOpenZembra(0), 1), CALL(QGetPins(), 1), fetches(85), fetchesNothing()}},
        {"a later reading replaces the pending one",
         {CALL(QOpenZembra(0), 1), CALL(QGetPins(), 1), CALL(QCheckSupplyVoltage(), 1),
          fetches(5000), fetchesNothing()}},
        {"a refused request keeps the pending reply",
         {CALL(QOpenZembra(0), 1), CALL(QGetPins(), 1), CALL(QShiftByte_OutIn(1, 2, 0), 0),
          CALL(QSetPins(0x100), 0), fetches(85)}},
        {"fetching into nowhere fails",
         {CALL(QOpenZembra(0), 1), CALL(QGetPins(), 1), CALL(AGet(nullptr), 0)}},
    });
}

TEST(SimulatedProgrammer, SwitchesLedAndVdd) {
    SimulatedProgrammer programmer;
    // A reference, so the checks below see the state after each call without asking for it again.
    const ProgrammerState& state = programmer.state();
    EXPECT_FALSE(state.open);
    EXPECT_FALSE(state.vddOn);
    EXPECT_EQ(state.activeLed, 0);

    ASSERT_EQ(programmer.QOpenZembra(0), 1);
    EXPECT_EQ(programmer.QSetActiveLED(2), 1);
    EXPECT_EQ(programmer.QPoweronVdd(4), 1);
    EXPECT_EQ(state.activeLed, 2);
    EXPECT_TRUE(state.vddOn);
    EXPECT_EQ(state.vddLevel, 4);

    EXPECT_EQ(programmer.QPoweroffVdd(), 1);
    EXPECT_FALSE(state.vddOn);
    EXPECT_EQ(state.vddLevel, 4) << "the level last asked for is kept";

    // A level other than the 4 asked for before, so the last check can tell that closing kept the
    // most recent one.
    EXPECT_EQ(programmer.QPoweronVdd(6), 1);
    EXPECT_EQ(programmer.QCloseZembra(), 1);
    EXPECT_FALSE(state.vddOn) << "closing switches Vdd off";

    // Requests refused while closed must leave the state alone: the LED stays 2 rather than 3, and
    // the level 6 rather than 1.
    EXPECT_EQ(programmer.QSetActiveLED(3), 0);
    EXPECT_EQ(programmer.QPoweronVdd(1), 0);
    EXPECT_EQ(state.activeLed, 2);
    EXPECT_FALSE(state.vddOn);
    EXPECT_EQ(state.vddLevel, 6);
}

TEST(SimulatedProgrammer, ListsTheAttachedProgrammers) {
    // Fills the list beforehand, so that slots the call did not write can be told from those it
    // did.
    constexpr std::uint32_t unwritten = 0xEEEEEEEE;
    const std::vector<std::uint32_t> three = {0x1234, 0xFEDCBA98, 0x5};
    struct ListCase {
        std::string name;
        std::vector<std::uint32_t> attached;
        // At most 4, the number of slots the list below really has.
        std::int32_t capacity;
        bool openFirst;
        std::vector<std::uint32_t> expectedList; // all four slots of the list
    };
    // The count is the number attached, not the number written: with three attached and room for
    // two, two serials are stored and the count is still 3. Listing works open or closed.
    const std::vector<ListCase> cases = {
        {"room for all", three, 4, false, {0x1234, 0xFEDCBA98, 0x5, unwritten}},
        {"room for fewer", three, 2, false, {0x1234, 0xFEDCBA98, unwritten, unwritten}},
        {"no room", three, 0, false, {unwritten, unwritten, unwritten, unwritten}},
        {"while open", three, 4, true, {0x1234, 0xFEDCBA98, 0x5, unwritten}},
        {"none attached", {}, 4, false, {unwritten, unwritten, unwritten, unwritten}},
    };
    for (const ListCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        SimulatorSettings settings;
        settings.programmers = testCase.attached;
        SimulatedProgrammer programmer(settings);
        if (testCase.openFirst) {
            ASSERT_EQ(programmer.QOpenZembra(0), 1);
        }
        std::vector<std::uint32_t> list(4, unwritten);
        // Starts at -1 so that the count of 0 with none attached must really have been stored.
        std::int32_t count = -1;
        EXPECT_EQ(programmer.AGetProgList(list.data(), testCase.capacity, &count), 1);
        EXPECT_EQ(count, std::int32_t(testCase.attached.size()));
        EXPECT_EQ(list, testCase.expectedList);
    }
}

// Each call breaks one rule only: no list, no count, or a negative capacity. The markers show that
// a refused call writes neither output.
TEST(SimulatedProgrammer, RefusesToListIntoNowhere) {
    SimulatedProgrammer programmer;
    std::uint32_t serial = 0;
    std::int32_t count = -1;
    EXPECT_EQ(programmer.AGetProgList(nullptr, 1, &count), 0);
    EXPECT_EQ(programmer.AGetProgList(&serial, 1, nullptr), 0);
    EXPECT_EQ(programmer.AGetProgList(&serial, -1, &count), 0);
    EXPECT_EQ(serial, 0u);
    EXPECT_EQ(count, -1);
}

// The position of the entry point named name in the settings' tables.
std::size_t entryPointIndex(const std::string& name) {
    for (std::size_t i = 0; i < std::size_t(device::entryPointCount); ++i)
        if (name == device::entryPointNames[i])
            return i;
    // Marks the test as failed but lets it go on, so the 0 returned after it keeps the caller's
    // index within the tables.
    ADD_FAILURE() << name;
    return 0;
}

// A delayed entry point takes at least its delay; the others answer at once.
TEST(SimulatedProgrammer, TakesTheDelayItIsGiven) {
    SimulatorSettings settings;
    settings.delayMilliseconds[entryPointIndex("QCheckSupplyVoltage")] = 200;
    SimulatedProgrammer programmer(settings);
    // Checks the result inside the timing, so a call that is refused quickly cannot pass for a
    // fast one.
    const auto timedCall = [](const std::function<std::int32_t()>& call) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(call(), 1);
        return std::chrono::steady_clock::now() - start;
    };
    EXPECT_LT(timedCall([&] { return programmer.QOpenZembra(-1); }),
              std::chrono::milliseconds(100));
    // Only a lower bound: a busy machine can make the call longer than its 200 ms but not shorter.
    EXPECT_GE(timedCall([&] { return programmer.QCheckSupplyVoltage(); }),
              std::chrono::milliseconds(200));
    EXPECT_EQ(fetched(programmer), 5000);
}

// A hanging entry point does not return, while the others still answer. The call is left
// hanging on a thread of its own, which the end of the test process ends.
TEST(SimulatedProgrammer, NeverReturnsFromAnEntryPointThatHangs) {
    SimulatorSettings settings;
    settings.hangs[entryPointIndex("QGetPins")] = true;
    // Static because the detached thread is still inside QGetPins when the test returns; a local
    // would be destroyed under it. It also lets the lambda use the programmer without a capture.
    static SimulatedProgrammer programmer(settings);
    ASSERT_EQ(programmer.QOpenZembra(-1), 1);
    // The future of a packaged_task does not wait in its destructor, as one from std::async would,
    // so the test can end while the call hangs.
    std::packaged_task<std::int32_t()> hungCall([] { return programmer.QGetPins(); });
    std::future<std::int32_t> returned = hungCall.get_future();
    // Destroying a thread that is still joinable ends the process, and joining this one would
    // block for good.
    std::thread(std::move(hungCall)).detach();
    EXPECT_EQ(returned.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // Made while the other thread hangs, so it must not have to wait for anything the hung call
    // holds.
    EXPECT_EQ(programmer.QCheckSupplyVoltage(), 1);
    EXPECT_EQ(fetched(programmer), 5000);
}

} // namespace
} // namespace zembra::simulator
