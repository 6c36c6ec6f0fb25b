/*
 * Checks the trace writer against real files: it appends a line per recorded call, reports a
 * failed opening once to the stream it was given, and stays silent when no file is named.
 */
#include "trace_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace zembra::simulator {
namespace {

std::string contents(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The rewind also allows the change from writing to reading on the same stream.
std::string contents(std::FILE* file) {
    std::rewind(file);
    std::string text;
    // An int keeps EOF apart from a byte of 0xFF.
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += char(c);
    return text;
}

TEST(TraceWriter, AppendsEachLineAtOnce) {
    const std::string path = testing::TempDir() + "trace_writer_test_appends.txt";
    std::ofstream(path) << "earlier\n";

    TraceWriter trace(path.c_str(), stderr);
    std::int32_t value = 0;
    trace.record("QShiftByte_OutIn", 0, -1, 3);
    // A pointer argument is left out of the line, which is just the name.
    trace.record("AGet", &value);
    EXPECT_EQ(contents(path), "earlier\nQShiftByte_OutIn 0 -1 3\nAGet\n")
        << "each line is on disk while the writer is still open";
    std::remove(path.c_str());
}

TEST(TraceWriter, ReportsAFileThatCannotBeOpenedOnce) {
    const std::string path = testing::TempDir() + "no_such_folder/trace.txt";
    std::FILE* problems = std::tmpfile();
    ASSERT_NE(problems, nullptr);
    {
        // The inner scope ends the writer before the report is read, so output from its
        // destruction would count too.
        TraceWriter trace(path.c_str(), problems);
        trace.record("QOpenZembra", 0);
        trace.record("QCloseZembra");
    }
    const std::string report = contents(problems);
    std::fclose(problems);
    EXPECT_NE(report.find(path), std::string::npos) << report;
    // An empty report would also pass here, as both sides wrap to npos; the check above excludes
    // it.
    EXPECT_EQ(report.find('\n'), report.size() - 1) << "one line: " << report;
}

TEST(TraceWriter, WritesNothingWithoutAFile) {
    std::FILE* problems = std::tmpfile();
    ASSERT_NE(problems, nullptr);
    TraceWriter unnamed(nullptr, problems);
    TraceWriter empty("", problems);
    unnamed.record("QGetPins");
    empty.record("QGetPins");
    EXPECT_EQ(contents(problems), "");
    std::fclose(problems);
}

} // namespace
} // namespace zembra::simulator
