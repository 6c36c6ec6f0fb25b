// The tracer's session in-process: a target bound by its full path and forwarded to, or refused
// with one line that says why.

#include "tests/support/trace_lines.h"
#include "tests/support/trace_on_disk.h"
#include "tracer/tracer_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace zembra::tracer {
namespace {

// Both tests hand this function's address to the session. It returns 0 where the forwarding test
// expects 1 from QOpenZembra(-1), so a call that landed here would fail that test.
std::int32_t ZEMBRA_CALL notTheTracer(std::int32_t) {
    return 0;
}

TEST(TracerSession, ForwardsToTheTargetAndTraces) {
    ReportsOnDisk problems("session_problems");
    const FileOnDisk trace("session.trace");
    {
        // The block ends the session before the trace and the problems are read.
        TracerSession session(ZEMBRA_SIMULATOR_PATH, trace.path().c_str(), &notTheTracer,
                              problems.descriptor());
        ASSERT_TRUE(session.isForwarding());
        device::Programmer& calls = session.calls();
        EXPECT_EQ(calls.QOpenZembra(-1), 1);
        std::uint32_t list[6] = {};
        // Starts at a value the target is not expected to store, so a count that was never written
        // can't pass for 1.
        std::int32_t count = -1;
        EXPECT_EQ(calls.AGetProgList(list, 6, &count), 1);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(list[0], 0x1234u);
        EXPECT_EQ(calls.QCloseZembra(), 1);
    }
    // Durations differ from run to run and are stripped. The expected list also has no "..."
    // lines, which this call of withoutDurations leaves out by default.
    EXPECT_EQ(withoutDurations(trace.lines()),
              (std::vector<std::string>{"QOpenZembra -1 -> 1",
                                        "AGetProgList 6 -> 1 count 1 entries 001234",
                                        "QCloseZembra -> 1"}));
    EXPECT_EQ(problems.text(), "");
}

TEST(TracerSession, RefusesATargetItCantForwardTo) {
#ifndef _WIN32
    const FileOnDisk fifoFile("target_fifo");
    const std::string& fifo = fifoFile.path();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
#endif
    const std::string folder = testing::TempDir();
    const std::string libraryName = device::programmerLibraryName;
    const struct {
        const char* target;
        std::string problem;
        bool placesFollow = false; // the places looked in follow the problem
    } cases[] = {
        {nullptr,
         "ZEMBRA_TRACE_TARGET is not set, and there is no " + libraryName +
             " to pass the calls on to in ",
         true},
        {"",
         "ZEMBRA_TRACE_TARGET is not set, and there is no " + libraryName +
             " to pass the calls on to in ",
         true},
        {"vendor/libzembra.so", "ZEMBRA_TRACE_TARGET=vendor/libzembra.so is not a full path"},
        {"vendor\n/libzembra.so", "ZEMBRA_TRACE_TARGET=vendor\\n/libzembra.so is not a full path"},
        {folder.c_str(), "ZEMBRA_TRACE_TARGET=" + folder + " is not a regular file"},
#ifndef _WIN32
        // The loader would wait for a writer for good.
        {fifo.c_str(), "ZEMBRA_TRACE_TARGET=" + fifo + " is not a regular file"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        ReportsOnDisk problems("refusal_problems");
        const FileOnDisk trace("refusal.trace");
        {
            TracerSession session(c.target, trace.path().c_str(), &notTheTracer,
                                  problems.descriptor());
            EXPECT_FALSE(session.isForwarding());
            std::int32_t value = 7;
            EXPECT_EQ(session.calls().AGet(&value), 0);
            EXPECT_EQ(value, 7);
            // Unset, the target is looked for where the program would look; the places follow.
            const std::string line = session.problem();
            const std::string ending = "; calls are not forwarded";
            if (c.placesFollow) {
                EXPECT_EQ(line.rfind("zembra tracer: " + c.problem, 0), 0u) << line;
                EXPECT_EQ(line.substr(line.size() - ending.size()), ending) << line;
            } else {
                EXPECT_EQ(line, "zembra tracer: " + c.problem + ending);
            }
        }
        EXPECT_EQ(problems.text(), "") << "said by each call, not when the tracer is loaded";
        EXPECT_EQ(callsText(trace.text()), "AGet -> not forwarded\n");
    }
}

} // namespace
} // namespace zembra::tracer
