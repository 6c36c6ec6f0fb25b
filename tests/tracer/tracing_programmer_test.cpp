// The tracer's entry points in-process, against a target written for each test: what reaches
// the program and what the trace says.

#include "tests/support/trace_lines.h"
#include "tests/support/trace_on_disk.h"
#include "tracer/this_session.h"
#include "tracer/tracing_programmer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <limits>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace zembra::tracer {
namespace {

// Takes whatever arguments an entry point has, none included, so that one macro body serves every
// signature and still uses each parameter.
template <typename... Arguments> std::int32_t ignored(Arguments...) {
    return 1;
}

// Every entry point returns 1 after running duringCall; AGet and AGetProgList store what their
// functions store.
class Target : public device::Programmer {
public:
    // The empty default matters: calling a std::function that holds nothing throws
    // std::bad_function_call.
    std::function<void()> duringCall = [] {};
    // Only StoringTarget runs storeValue and storeList. AGet of a plain Target stores nothing,
    // which the NextCall case below relies on for its "value none".
    std::function<void(std::int32_t*)> storeValue = [](std::int32_t*) {};
    std::function<void(std::uint32_t*, std::int32_t, std::int32_t*)> storeList =
        [](std::uint32_t*, std::int32_t, std::int32_t*) {};

// The parameters and arguments arrive with their own parentheses, so "ignored arguments" expands
// to a call such as ignored(a, b). ZEMBRA_ENTRY_POINTS applies the macro to each entry point,
// which makes Target a complete Programmer.
#define ZEMBRA_DEFINE_CALL(name, parameters, arguments)                                            \
    std::int32_t name parameters override {                                                        \
        duringCall();                                                                              \
        return ignored arguments;                                                                  \
    }
    ZEMBRA_ENTRY_POINTS(ZEMBRA_DEFINE_CALL)
#undef ZEMBRA_DEFINE_CALL
};

// These two overrides replace the macro's versions and do not run duringCall, so a test that needs
// both hooks in one call can't get them here.
class StoringTarget final : public Target {
public:
    std::int32_t AGet(std::int32_t* value) override {
        storeValue(value);
        return 1;
    }
    std::int32_t AGetProgList(std::uint32_t* list, std::int32_t capacity,
                              std::int32_t* count) override {
        storeList(list, capacity, count);
        return 1;
    }
};

TEST(TracingProgrammer, WritesTheCallBeforeForwardingIt) {
    TraceOnDisk trace("before_forwarding");
    Target target;
    std::string seenDuringCall;
    target.duringCall = [&] { seenDuringCall = trace.text(); };
    TracingProgrammer tracer(trace.file(), &target, zembra::tracer::thisSession());

    const std::vector<std::pair<std::function<void()>, std::string>> calls = {
        {[&] { tracer.QSetPins(85); }, "QSetPins 85"},
        {[&] { tracer.QShiftByte_OutIn(421, 3, 2); }, "QShiftByte_OutIn 421 3 2"},
        {[&] { tracer.QCloseZembra(); }, "QCloseZembra"},
    };
    std::string before;
    for (const auto& [call, text] : calls) {
        call();
        EXPECT_EQ(callsText(seenDuringCall), callsText(before) + text + " ...\n")
            << "a whole line with the call is in the trace while it runs";
        before = trace.text();
    }
    EXPECT_EQ(withoutDurations(trace.lines(), StartedLines::kept),
              (std::vector<std::string>{
                  "QSetPins 85 ...", "QSetPins 85 -> 1", "QShiftByte_OutIn 421 3 2 ...",
                  "QShiftByte_OutIn 421 3 2 -> 1", "QCloseZembra ...", "QCloseZembra -> 1"}));
}

// A call that does not return to the tracer, as when the program's guard jumps out of a fault
// or an exception passes through, gets a line that says so before anything else: at the next
// call of its thread, or when the tracer ends. A call still running on another thread is no
// such call.
struct LeftCall {
    // Used both as the printed parameter and as the suffix of the test's name, so it must be
    // unique and free of blanks.
    const char* name;
    std::function<void(TracingProgrammer&)> afterwards;
    std::vector<std::string> lines;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes of
// the struct.
void PrintTo(const LeftCall& left, std::ostream* out) {
    *out << left.name;
}

class TracingProgrammerLeftCall : public testing::TestWithParam<LeftCall> {};

// A type of its own, so that EXPECT_THROW can't be satisfied by some other exception.
struct LeftTheCall {};

TEST_P(TracingProgrammerLeftCall, IsTracedAsNotReturned) {
    TraceOnDisk trace("left_call");
    Target target;
    {
        TracingProgrammer tracer(trace.file(), &target, zembra::tracer::thisSession());
        target.duringCall = [] { throw LeftTheCall(); };
        EXPECT_THROW(tracer.QSetPins(85), LeftTheCall);
        target.duringCall = [] {};
        GetParam().afterwards(tracer);
    }
    EXPECT_EQ(withoutDurations(trace.lines(), StartedLines::kept), GetParam().lines);
}

// Each list holds "did not return" exactly once, so a left call must be forgotten once it is
// reported. In CallOfAnotherThread the join fixes the order: the other thread's two lines come
// first, and the left call is reported when the tracer ends.
const LeftCall leftCalls[] = {
    {"NextCall",
     [](TracingProgrammer& tracer) {
         std::int32_t value = 0;
         tracer.AGet(&value);
         tracer.QGetPins();
     },
     {"QSetPins 85 ...", "QSetPins 85 -> did not return", "AGet ...", "AGet -> 1 value none",
      "QGetPins ...", "QGetPins -> 1"}},
    {"EndOfTheTracer",
     [](TracingProgrammer&) {},
     {"QSetPins 85 ...", "QSetPins 85 -> did not return"}},
    {"FinishedTrace",
     [](TracingProgrammer& tracer) {
         tracer.finishTrace();
         // The second call must add nothing, and neither may the destructor that follows.
         tracer.finishTrace();
     },
     {"QSetPins 85 ...", "QSetPins 85 -> did not return"}},
    {"CallOfAnotherThread",
     [](TracingProgrammer& tracer) { std::thread([&tracer] { tracer.QGetPins(); }).join(); },
     {"QSetPins 85 ...", "QGetPins ...", "QGetPins -> 1", "QSetPins 85 -> did not return"}},
};

// The lambda makes the names end in the case, as in
// Calls/TracingProgrammerLeftCall.IsTracedAsNotReturned/NextCall, instead of in an index.
INSTANTIATE_TEST_SUITE_P(Calls, TracingProgrammerLeftCall, testing::ValuesIn(leftCalls),
                         [](const testing::TestParamInfo<LeftCall>& info) {
                             return std::string(info.param.name);
                         });

// Values the target stores reach the program exactly, 0x80000000 among them, which a fixed
// marker of that value would take for "not stored".
TEST(TracingProgrammer, HandsOnWhateverTheTargetStores) {
    const std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    const struct {
        std::int32_t value;
        std::vector<std::uint32_t> entries;
        const char* valueLine;
        const char* listLine;
    } cases[] = {
        {lowest,
         {0x80000000u, 0x1234},
         "AGet -> 1 value -2147483648",
         "AGetProgList 6 -> 1 count 2 entries 80000000 001234"},
        {0,
         {0, 0xFFFFFFFFu},
         "AGet -> 1 value 0",
         "AGetProgList 6 -> 1 count 2 entries 000000 FFFFFFFF"},
        {-1, {}, "AGet -> 1 value -1", "AGetProgList 6 -> 1 count 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.valueLine);
        TraceOnDisk trace("hands_on");
        StoringTarget target;
        target.storeValue = [&](std::int32_t* value) { *value = c.value; };
        target.storeList = [&](std::uint32_t* list, std::int32_t, std::int32_t* count) {
            *count = std::int32_t(c.entries.size());
            std::copy(c.entries.begin(), c.entries.end(), list);
        };
        TracingProgrammer tracer(trace.file(), &target, zembra::tracer::thisSession());

        std::int32_t value = 7;
        EXPECT_EQ(tracer.AGet(&value), 1);
        EXPECT_EQ(value, c.value);
        std::vector<std::uint32_t> list(6, 0xEEEEEEEEu);
        std::int32_t count = lowest + 1;
        EXPECT_EQ(tracer.AGetProgList(list.data(), 6, &count), 1);
        EXPECT_EQ(count, std::int32_t(c.entries.size()));
        std::vector<std::uint32_t> expected = c.entries;
        expected.resize(6, 0xEEEEEEEEu);
        EXPECT_EQ(list, expected);
        EXPECT_EQ(withoutDurations(trace.lines()),
                  (std::vector<std::string>{c.valueLine, c.listLine}));
    }
}

// A target that writes past the capacity writes into the tracer's guard: the program's storage
// gets no more than the capacity, and the trace says how far the target went.
TEST(TracingProgrammer, TracesAnOverrunAndHandsOnOnlyTheCapacity) {
    const struct {
        std::int32_t capacity;
        std::int32_t written;
        const char* line;
        bool storesCount = true;
    } cases[] = {
        {6, 6, "AGetProgList 6 -> 1 count 6 entries 000001 000002 000003 000004 000005 000006"},
        {6, 7,
         "AGetProgList 6 -> 1 count 7 entries 000001 000002 000003 000004 000005 000006 "
         "overrun 1"},
        {2, 5, "AGetProgList 2 -> 1 count 5 entries 000001 000002 overrun 3"},
        {6, 70,
         "AGetProgList 6 -> 1 count 70 entries 000001 000002 000003 000004 000005 000006 "
         "overrun 64"},
        {0, 1, "AGetProgList 0 -> 1 count 1 overrun 1"},
        {6, 7, "AGetProgList 6 -> 1 count none overrun 1", false},
    };
    constexpr std::uint32_t untouched = 0xEEEEEEEEu;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TraceOnDisk trace("overrun");
        StoringTarget target;
        target.storeList = [&](std::uint32_t* list, std::int32_t, std::int32_t* count) {
            if (c.storesCount)
                *count = c.written;
            for (std::int32_t i = 0; i < c.written; ++i)
                list[i] = std::uint32_t(i + 1);
        };
        TracingProgrammer tracer(trace.file(), &target, zembra::tracer::thisSession());

        std::vector<std::uint32_t> list(std::size_t(c.capacity) + 64, untouched);
        std::int32_t count = 0;
        EXPECT_EQ(tracer.AGetProgList(list.data(), c.capacity, &count), 1);
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(list[i], std::int32_t(i) < c.capacity ? i + 1 : untouched) << "entry " << i;
        EXPECT_EQ(withoutDurations(trace.lines()), std::vector<std::string>{c.line});
    }
}

TEST(TracingProgrammer, WithoutATargetForwardsNothing) {
    TraceOnDisk trace("no_target");
    TracingProgrammer tracer(trace.file(), nullptr, zembra::tracer::thisSession());
    std::int32_t value = 7;
    EXPECT_EQ(tracer.QOpenZembra(-1), 0);
    EXPECT_EQ(tracer.AGet(&value), 0);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(callsText(trace.text()), "QOpenZembra -1 -> not forwarded\nAGet -> not forwarded\n");
}

// The session begins with its line: when, in local time with its offset, which process and
// which program; then each line says whose call it is, the thread where it is not the first,
// and when the call started.
TEST(TracingProgrammer, BeginsWithTheSessionLineAndSaysWhoseEachCallIs) {
    TraceOnDisk trace("session_line");
    Target target;
    const auto before = std::chrono::system_clock::now();
    {
        TracingProgrammer tracer(trace.file(), &target, thisSession());
        tracer.QSetPins(85);
        std::thread([&] { tracer.QGetPins(); }).join();
        tracer.QCloseZembra();
    }
    const std::vector<std::string> lines = trace.lines();
    ASSERT_EQ(lines.size(), 7u);
    const std::regex session("# zembra trace (\\d{4})-(\\d\\d)-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{6}"
                             "[+-]\\d\\d:\\d\\d process (\\d+) program tracer_logic_test(\\.exe)?");
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(lines[0], parts, session)) << lines[0];
    const std::time_t now = std::chrono::system_clock::to_time_t(before);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    EXPECT_EQ(std::stoi(parts[1]), local.tm_year + 1900) << lines[0];
    const std::string process = parts[3];
    EXPECT_EQ(process, std::to_string(thisProcess()));

    const std::regex call("@" + process + "(\\.2)? (\\d) \\+(\\d+)\\.(\\d{6}) (.*)");
    const std::vector<std::string> expected = {"1 QSetPins 85 ...",  "1 QSetPins 85 -> 1",
                                               "2 QGetPins ...",     "2 QGetPins -> 1",
                                               "3 QCloseZembra ...", "3 QCloseZembra -> 1"};
    std::int64_t lastStart = -1;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        ASSERT_TRUE(std::regex_match(lines[i], parts, call)) << lines[i];
        EXPECT_EQ(parts[1].matched, i == 3 || i == 4) << "the second thread's: " << lines[i];
        EXPECT_EQ(parts[2].str() + " " + withoutDurations({parts[5].str()}, StartedLines::kept)[0],
                  expected[i - 1]);
        const std::int64_t start = std::stoll(parts[3]) * 1000000 + std::stoll(parts[4]);
        EXPECT_GE(start, lastStart) << lines[i];
        EXPECT_LT(start, 10000000) << "since the session began: " << lines[i];
        lastStart = start;
    }
}

} // namespace
} // namespace zembra::tracer
