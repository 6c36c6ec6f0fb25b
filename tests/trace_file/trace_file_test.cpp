#include "trace_file.h"
#include "trace_on_disk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zembra::trace_file {
namespace {

TEST(TraceFile, AppendsEachPieceAtOnce) {
    const FileOnDisk file("appends");
    const std::string& path = file.path();
    std::ofstream(path, std::ios::binary) << "earlier\n";
    ReportsOnDisk problems("problems");
    TraceFile trace(path.c_str(), "zembra test", "untraced", problems.descriptor());
    ASSERT_TRUE(trace.isTracing());

    trace.write("QSetPins 85");
    EXPECT_EQ(file.text(), "earlier\nQSetPins 85") << "half a line is on disk already";
    trace.writeLine(" -> 1 4us");
    trace.writeLine("QGetPins");
    EXPECT_EQ(file.text(), "earlier\nQSetPins 85 -> 1 4us\nQGetPins\n");
    EXPECT_EQ(problems.text(), "");
}

TEST(TraceFile, TracesNothingWithoutAPath) {
    ReportsOnDisk problems("problems");
    for (const char* path : {static_cast<const char*>(nullptr), ""}) {
        TraceFile trace(path, "zembra test", "untraced", problems.descriptor());
        EXPECT_FALSE(trace.isTracing());
        trace.writeLine("QGetPins");
    }
    EXPECT_EQ(problems.text(), "");
}

// A trace whose file can't be opened or written: one line says so and why, later writes are
// dropped without a word, and the process goes on.
struct Failure {
    const char* name;
    std::function<std::string()> path; // prepares the trace's file
    std::string report;                // the report, with PATH for the path and * for any reason
    std::function<void()> afterOpen = [] {};
};

void PrintTo(const Failure& failure, std::ostream* out) {
    *out << failure.name;
}

#ifndef _WIN32
// A FIFO with its reader open while the trace is opened; the reader quits before the write.
int fifoReader = -1;

std::string fifo(const char* name) {
    const std::string path = freshTemporaryPath(name);
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    return path;
}
#endif

const std::string missingFolder = "no_such_folder";

const Failure failures[] = {
#ifdef _WIN32
    // The system's wording of the reason varies between versions.
    {"MissingFolder", [] { return freshTemporaryPath(missingFolder) + "\\trace"; },
     "zembra test: cannot open the trace file PATH: *; untraced\n"},
#else
    {"MissingFolder", [] { return freshTemporaryPath(missingFolder) + "/trace"; },
     "zembra test: cannot open the trace file PATH: No such file or directory; untraced\n"},
    {"FullDevice", [] { return std::string("/dev/full"); },
     "zembra test: cannot write the trace to PATH: No space left on device; tracing stops\n"},
    {"FifoWithoutReader", [] { return fifo("unread_fifo"); },
     "zembra test: cannot open the trace file PATH: it is a FIFO that no process reads; "
     "untraced\n"},
    {"FifoWhoseReaderQuits",
     [] {
         const std::string path = fifo("quitting_fifo");
         fifoReader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
         return path;
     },
     "zembra test: cannot write the trace to PATH: Broken pipe; tracing stops\n",
     [] { close(fifoReader); }},
#endif
};

class TraceFileFailure : public testing::TestWithParam<Failure> {};

TEST_P(TraceFileFailure, IsReportedOnceAndEndsTheTrace) {
#ifndef _WIN32
    // What a program gets by default: a write to a vanished reader would end the process.
    signal(SIGPIPE, SIG_DFL);
#endif
    const Failure& failure = GetParam();
    const std::string path = failure.path();
    ReportsOnDisk problems("problems");
    {
        TraceFile trace(path.c_str(), "zembra test", "untraced", problems.descriptor());
        failure.afterOpen();
        trace.writeLine("QOpenZembra 0");
        EXPECT_FALSE(trace.isTracing());
        trace.writeLine("QCloseZembra");
    }
    std::string expected = failure.report;
    expected.replace(expected.find("PATH"), 4, path);
    const std::string report = problems.text();
    const auto anyReason = expected.find('*');
    if (anyReason == std::string::npos) {
        EXPECT_EQ(report, expected);
    } else {
        EXPECT_EQ(report.substr(0, anyReason), expected.substr(0, anyReason)) << report;
        const std::string ending = expected.substr(anyReason + 1);
        ASSERT_GT(report.size(), anyReason + ending.size()) << report;
        EXPECT_EQ(report.substr(report.size() - ending.size()), ending) << report;
        EXPECT_EQ(report.find('\n'), report.size() - 1) << report;
    }
#ifndef _WIN32
    sigset_t pending, blocked;
    sigpending(&pending);
    sigprocmask(SIG_BLOCK, nullptr, &blocked);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE)) << "no SIGPIPE is left to strike later";
    EXPECT_FALSE(sigismember(&blocked, SIGPIPE)) << "the signal mask is as it was";
    if (path != "/dev/full")
        std::remove(path.c_str());
#endif
}

INSTANTIATE_TEST_SUITE_P(Traces, TraceFileFailure, testing::ValuesIn(failures),
                         [](const testing::TestParamInfo<Failure>& info) {
                             return std::string(info.param.name);
                         });

#ifndef _WIN32
TEST(TraceFile, LeavesABorrowedDescriptorOpen) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    {
        TraceFile trace = TraceFile::onOpenDescriptor(ends[1], "standard error", "zembra test");
        trace.writeLine("QGetPins");
    }
    EXPECT_EQ(::write(ends[1], "after\n", 6), 6) << "the descriptor outlives the trace";
    close(ends[1]);
    char buffer[64] = {};
    EXPECT_EQ(std::string(buffer, std::size_t(read(ends[0], buffer, sizeof buffer))),
              "QGetPins\nafter\n");
    close(ends[0]);
}
#endif

} // namespace
} // namespace zembra::trace_file
