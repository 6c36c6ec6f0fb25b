// The tracer with nothing set, as a traced session started in one step runs it: the calls go to
// the library the program would load without the tracer, and the trace beside the tracer.
// Each case lays out a program's folder of its own: the simulator in it, the tracer in traced/,
// and, where the case says, a vendor's folder holding a library that lacks QGetPins.

#include "tests/support/child_process.h"
#include "tests/support/file_lines.h"
#include "tests/support/trace_lines.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

using namespace zembra::testing;

namespace {

struct DefaultCase {
    const char* name;
    const char* searchPath; // LD_LIBRARY_PATH: <root> is the program's folder; null: unset
    bool reachesSimulator;  // else the vendor's library, which can't be bound, is the one found
};

void PrintTo(const DefaultCase& c, std::ostream* out) {
    *out << c.name;
}

const DefaultCase defaultCases[] = {
    {"NothingSet", nullptr, true},
    // The tracer itself named in LD_LIBRARY_PATH, as a person may do by hand, is passed over.
    {"TheTracerInTheSearchPath", "<root>/traced", true},
    {"TheVendorsFolderInTheSearchPath", "<root>/vendor", false},
    {"TheVendorsFolderAfterTheTracer", "<root>/traced:<root>/vendor", false},
    // Never the working directory: a relative entry is not searched.
    {"ARelativeEntry", "vendor", true},
};

class TracerDefaultTarget : public testing::TestWithParam<DefaultCase> {};

TEST_P(TracerDefaultTarget, IsTheLibraryTheProgramWouldLoad) {
    const DefaultCase& c = GetParam();
    const std::string root = temporaryPath("program");
    for (const std::string& folder : {root, root + "/traced", root + "/vendor"})
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0) << folder;
    const std::string tracer = root + "/traced/libzembra.so";
    writeFile(root + "/libzembra.so", fileText(ZEMBRA_SIMULATOR_PATH));
    writeFile(tracer, fileText(ZEMBRA_TRACER_PATH));
    writeFile(root + "/vendor/libzembra.so", fileText(ZEMBRA_BROKEN_SIMULATOR_PATH));

    Environment environment{{"LD_LIBRARY_PATH", std::nullopt}};
    if (c.searchPath) {
        std::string searchPath = c.searchPath;
        for (std::size_t at; (at = searchPath.find("<root>")) != std::string::npos;)
            searchPath.replace(at, 6, root);
        environment["LD_LIBRARY_PATH"] = searchPath;
    }
    const ChildRun run =
        runChild(ZEMBRA_PROGRAMMER_CALLS,
                 {"--say-faults", tracer, "QOpenZembra -1", "AGetProgList 6"}, environment);
    EXPECT_EQ(run.exitCode, 0);

    const std::string traceFile = root + "/traced/zembra.trace";
    if (c.reachesSimulator) {
        EXPECT_EQ(run.outputLines,
                  (std::vector<std::string>{"QOpenZembra -1 = 1",
                                            "AGetProgList 6 = 1 count 1 list 001234 EEEEEEEE "
                                            "EEEEEEEE EEEEEEEE EEEEEEEE EEEEEEEE guard EEEEEEEE "
                                            "EEEEEEEE"}));
        EXPECT_EQ(run.errorLines, std::vector<std::string>());
        EXPECT_EQ(withoutDurations(fileLines(traceFile)),
                  (std::vector<std::string>{"QOpenZembra -1 -> 1",
                                            "AGetProgList 6 -> 1 count 1 entries 001234"}));
    } else {
        EXPECT_EQ(run.outputLines,
                  (std::vector<std::string>{"QOpenZembra -1 = fault", "AGetProgList 6 = fault"}));
        ASSERT_EQ(run.errorLines.size(), 2u) << testing::PrintToString(run.errorLines);
        EXPECT_NE(run.errorLines[0].find("the programmer library " + root +
                                         "/vendor/libzembra.so lacks the entry points: QGetPins"),
                  std::string::npos)
            << run.errorLines[0];
        EXPECT_EQ(callLines(fileLines(traceFile)),
                  (std::vector<std::string>{"QOpenZembra -1 -> not forwarded",
                                            "AGetProgList 6 -> not forwarded"}));
    }

    for (const std::string& file :
         {traceFile, tracer, root + "/libzembra.so", root + "/vendor/libzembra.so"})
        std::remove(file.c_str());
    for (const std::string& folder : {root + "/traced", root + "/vendor", root})
        rmdir(folder.c_str());
}

INSTANTIATE_TEST_SUITE_P(Settings, TracerDefaultTarget, testing::ValuesIn(defaultCases),
                         [](const testing::TestParamInfo<DefaultCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
