#include "tests/support/trace_on_disk.h"
#include "trace_file/trace_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zembra::trace_file {
namespace {

// Each line is on disk, whole, as soon as it is written. Where the file's last line was left
// unfinished, no line end is added, which would make it look whole: the session's first line is
// glued to it, marked with "@" as the start of a line, so that a reader tells the two apart.
struct Earlier {
    const char* name;
    const char* text; // the file before the trace opens it
    const char* after;
};

void PrintTo(const Earlier& earlier, std::ostream* out) {
    *out << earlier.name;
}

class TraceFileAfter : public testing::TestWithParam<Earlier> {};

TEST_P(TraceFileAfter, MarksWhereItsFirstLineBegins) {
    const FileOnDisk file("appends");
    const std::string& path = file.path();
    std::ofstream(path, std::ios::binary) << GetParam().text;
    ReportsOnDisk problems("problems");
    TraceFile trace(path.c_str(), "zembra test", "untraced", problems.descriptor());
    ASSERT_TRUE(trace.isTracing());

    trace.writeLine("QSetPins 85 ...");
    EXPECT_EQ(file.text(), std::string(GetParam().after) + "QSetPins 85 ...\n")
        << "the line is on disk already";
    trace.writeLine("QSetPins 85 -> 1 4us");
    EXPECT_EQ(file.text(),
              std::string(GetParam().after) + "QSetPins 85 ...\nQSetPins 85 -> 1 4us\n");
    EXPECT_EQ(problems.text(), "");
}

const Earlier earlierTexts[] = {
    {"NewFile", "", ""},
    {"WholeLines", "QGetPins\n", "QGetPins\n"},
    {"WholeLinesOfAnEditor", "QGetPins\r\n", "QGetPins\r\n"},
    {"UnfinishedLine", "QGetPins", "QGetPins@"},
    {"UnfinishedLineAfterWholeOnes", "AGet -> 1 value 7 2us\nQGetPins -> 1",
     "AGet -> 1 value 7 2us\nQGetPins -> 1@"},
};

INSTANTIATE_TEST_SUITE_P(Traces, TraceFileAfter, testing::ValuesIn(earlierTexts),
                         [](const testing::TestParamInfo<Earlier>& info) {
                             return std::string(info.param.name);
                         });

// The tracer's lines begin as a line of their own does already, and get no second mark; nor
// does the second line, nor a session after whole lines.
TEST(TraceFileAfterACutLine, MarksOnlyALineThatDoesNotBeginAsTheTracersDo) {
    for (const char* first : {"@4242 1 +0.000001 QGetPins ...", "# zembra trace session"}) {
        const FileOnDisk file("marks");
        std::ofstream(file.path(), std::ios::binary) << "QGetPi";
        {
            TraceFile trace(file.path().c_str(), "zembra test", "untraced");
            trace.writeLine(first);
            trace.writeLine("QSetPins 85");
        }
        TraceFile again(file.path().c_str(), "zembra test", "untraced");
        again.writeLine("QCloseZembra");
        EXPECT_EQ(file.text(), "QGetPi" + std::string(first) + "\nQSetPins 85\nQCloseZembra\n");
    }
}

// Two writers that append to the same file at once, each through its own opening as two
// processes would, never break or lose each other's lines.
TEST(TraceFile, KeepsTheLinesOfTwoWritersApart) {
    const FileOnDisk file("two_writers");
    constexpr int linesEach = 5000;
    const auto writeLines = [&file](char writer) {
        TraceFile trace(file.path().c_str(), "zembra test", "untraced");
        for (int i = 0; i < linesEach; ++i)
            trace.writeLine(std::string(1, writer) + " QSetPins " + std::to_string(i) +
                            " -> 1 3us");
    };
    std::thread first(writeLines, 'A');
    std::thread second(writeLines, 'B');
    first.join();
    second.join();

    int next[2] = {0, 0};
    int broken = 0;
    for (const std::string& line : file.lines()) {
        const int writer = line.compare(0, 2, "A ") == 0   ? 0
                           : line.compare(0, 2, "B ") == 0 ? 1
                                                           : -1;
        if (writer >= 0 &&
            line.substr(2) == "QSetPins " + std::to_string(next[writer]) + " -> 1 3us")
            ++next[writer];
        else if (++broken <= 5)
            ADD_FAILURE() << "broken line: " << line;
    }
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(next[0], linesEach) << "each writer's lines are all there, in order";
    EXPECT_EQ(next[1], linesEach);
}

// Sessions that begin while another writer appends long lines, which a reader may see half
// written: none adds a line, blank or not, and every line is whole (a new session's first line
// marked "@" where it was taken to follow a cut one).
TEST(TraceFile, SessionsBegunWhileAnotherWritesAddNoLines) {
    const FileOnDisk file("busy");
    const std::string longLine = "@1 1 +0.000001 AGetProgList 4000 -> 1 count 4000 entries" +
                                 std::string(4000 * 7, 'F'); // a line across pages
    std::atomic<bool> done{false};
    std::thread busy([&] {
        TraceFile trace(file.path().c_str(), "zembra test", "untraced");
        while (!done)
            trace.writeLine(longLine);
    });
    constexpr int sessions = 200;
    for (int i = 0; i < sessions; ++i) {
        TraceFile session(file.path().c_str(), "zembra test", "untraced");
        session.writeLine("QSetPins " + std::to_string(i));
    }
    done = true;
    busy.join();

    int next = 0;
    int broken = 0;
    for (const std::string& line : file.lines()) {
        if (line == longLine)
            continue;
        const std::string expected = "QSetPins " + std::to_string(next);
        if (line == expected || line == "@" + expected)
            ++next;
        else if (++broken <= 5)
            ADD_FAILURE() << "a line added or broken: \"" << line.substr(0, 80) << '"';
    }
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(next, sessions);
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
// Only what a write can raise SIGPIPE on gets the guard against it: a regular file's line costs
// one system call.
TEST(TraceFile, GuardsOnlyPipesAndSockets) {
    const FileOnDisk file("regular");
    const int regular = open(file.path().c_str(), O_WRONLY | O_CREAT, 0600);
    const int null = open("/dev/null", O_WRONLY);
    int ends[2], sockets[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
    const struct {
        const char* name;
        int descriptor;
        bool guarded;
    } cases[] = {{"regular file", regular, false},
                 {"/dev/null", null, false},
                 {"pipe", ends[1], true},
                 {"socket", sockets[0], true},
                 {"closed", 1000, true}};
    for (const auto& c : cases)
        EXPECT_EQ(needsGuard(c.descriptor), c.guarded) << c.name;
    for (const int descriptor : {regular, null, ends[0], ends[1], sockets[0], sockets[1]})
        close(descriptor);
}

// A symbolic link that another user planted in a sticky folder anyone may write to is not
// followed, at any place on the way; links of the user's own, the folder owner's, and any link
// elsewhere are. Needs root, to make links of another user.
struct Link {
    const char* name;
    bool shared;           // the folder holding the link is sticky and anyone may write to it
    bool otherUsersLink;   // the link belongs to another user, not to us
    bool folderOfTheLinks; // the folder belongs to the link's owner
    const char* traced;    // the trace's path below the folder, through "link"
    bool refused;
};

void PrintTo(const Link& link, std::ostream* out) {
    *out << link.name;
}

class TraceFileThroughALink : public testing::TestWithParam<Link> {};

TEST_P(TraceFileThroughALink, IsRefusedWhenAnotherUserPlantedIt) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can make a link of another user";
    const Link& link = GetParam();
    constexpr uid_t otherUser = 54321;
    const std::string base = freshTemporaryPath("links");
    const std::string folder = base + "/shared";
    const std::string victim = base + "/own"; // the user's own folder, which the link leads to
    ASSERT_EQ(mkdir(base.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(chmod(folder.c_str(), link.shared ? 01777 : 0777), 0);
    ASSERT_EQ(mkdir(victim.c_str(), 0700), 0);
    if (link.folderOfTheLinks) {
        ASSERT_EQ(chown(folder.c_str(), otherUser, otherUser), 0);
    }
    const bool toFolder = std::string(link.traced).find('/') != std::string::npos;
    const std::string target = toFolder ? victim : victim + "/trace";
    ASSERT_EQ(symlink(target.c_str(), (folder + "/link").c_str()), 0);
    if (link.otherUsersLink) {
        ASSERT_EQ(lchown((folder + "/link").c_str(), otherUser, otherUser), 0);
    }
    // A link of the user's own, in a folder of the user's own, that leads on to the link.
    ASSERT_EQ(symlink((folder + "/link").c_str(), (victim + "/chain").c_str()), 0);

    const std::string path = std::string(link.traced).compare(0, 6, "chain") == 0
                                 ? victim + "/" + link.traced
                                 : folder + "/" + link.traced;
    ReportsOnDisk problems("problems");
    {
        TraceFile trace(path.c_str(), "zembra test", "untraced", problems.descriptor());
        EXPECT_EQ(trace.isTracing(), !link.refused);
        trace.writeLine("QGetPins");
    }
    struct stat written;
    const bool reached = stat((victim + "/trace").c_str(), &written) == 0;
    if (link.refused) {
        EXPECT_EQ(problems.text(), "zembra test: cannot open the trace file " + path + ": " +
                                       folder +
                                       "/link is a symbolic link that another user made "
                                       "in a folder anyone may write to; untraced\n");
        EXPECT_FALSE(reached) << "nothing is made where the link leads";
    } else {
        EXPECT_EQ(problems.text(), "");
        EXPECT_TRUE(reached);
    }
    for (const std::string& made :
         {victim + "/trace", victim + "/chain", folder + "/link", victim, folder, base})
        std::remove(made.c_str());
}

const Link links[] = {
    {"PlantedInASharedFolder", true, true, false, "link", true},
    {"PlantedFolderOnTheWay", true, true, false, "link/trace", true},
    {"PlantedAtTheEndOfOwnLink", true, true, false, "chain", true},
    {"OwnLinkInASharedFolder", true, false, false, "link", false},
    {"LinkOfTheSharedFoldersOwner", true, true, true, "link", false},
    {"OtherUsersLinkInAFolderNotSticky", false, true, false, "link", false},
};

INSTANTIATE_TEST_SUITE_P(Traces, TraceFileThroughALink, testing::ValuesIn(links),
                         [](const testing::TestParamInfo<Link>& info) {
                             return std::string(info.param.name);
                         });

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
