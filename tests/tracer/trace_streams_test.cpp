// Traces that can't be written, run through the real libraries in child processes: a FIFO with
// no reader, a reader that goes away, a full device. The program never hangs and never dies of
// it; one line on standard error says why the trace stopped.

#include "tests/support/child_process.h"
#include "tests/support/file_lines.h"
#include "tests/support/trace_lines.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ostream>
#include <string>
#include <vector>

using namespace zembra::testing;

namespace {

enum class Library { simulator, tracer };

// A reader that reads one line and goes away while the child runs, as "| head -n 1" does.
enum class QuittingReader {
    none,
    ofStandardError, // the child's standard error is a pipe to it (errors stays empty)
    ofFifo,          // it reads the FIFO, opened before the child starts
};

struct StreamCase {
    const char* name;
    Library library;
    Environment environment; // <fifo>: a FIFO made for the case
    QuittingReader reader;
    std::vector<std::string> errors; // standard error without durations, <fifo> as above
    std::string readLine = "";       // how the one line the quitting reader got begins
};

void PrintTo(const StreamCase& streamCase, std::ostream* out) {
    *out << streamCase.name;
}

const std::string fifoMark = "<fifo>";

const std::string& substituted(std::string& text, const std::string& fifo) {
    for (auto at = text.find(fifoMark); at != std::string::npos; at = text.find(fifoMark))
        text.replace(at, fifoMark.size(), fifo);
    return text;
}

const Environment toSimulator = {{"ZEMBRA_TRACE_TARGET", ZEMBRA_SIMULATOR_PATH}};

Environment plus(Environment variables, const std::string& name, const std::string& value) {
    variables[name] = value;
    return variables;
}

// With a reader that quits, so many calls that their trace fills the pipe whatever the reader
// took before it went: the writes after that meet no reader.
constexpr int manyCalls = 20000;

const StreamCase streamCases[] = {
    {"SimulatorTraceIsAFifoWithoutReader",
     Library::simulator,
     {{"ZEMBRA_SIM_TRACE", fifoMark}},
     QuittingReader::none,
     {"zembra simulator: cannot open the trace file <fifo>: it is a FIFO that no process reads; "
      "the calls are not traced"}},
    {"TracerTraceFileIsAFifoWithoutReader",
     Library::tracer,
     plus(toSimulator, "ZEMBRA_TRACE_FILE", fifoMark),
     QuittingReader::none,
     {"zembra tracer: cannot open the trace file <fifo>: it is a FIFO that no process reads; "
      "tracing to standard error",
      "QOpenZembra -1 -> 1"}},
    {"TracerTargetIsAFifo",
     Library::tracer,
     {{"ZEMBRA_TRACE_TARGET", fifoMark}},
     QuittingReader::none,
     {"QOpenZembra -1 -> not forwarded",
      "QOpenZembra: the library threw an exception: zembra tracer: ZEMBRA_TRACE_TARGET=<fifo> is "
      "not a regular file; calls are not forwarded"}},
    {"SimulatorTraceOnAFullDevice",
     Library::simulator,
     {{"ZEMBRA_SIM_TRACE", "/dev/full"}},
     QuittingReader::none,
     {"zembra simulator: cannot write the trace to /dev/full: No space left on device; tracing "
      "stops"}},
    {"TracerTraceFileOnAFullDevice",
     Library::tracer,
     plus(toSimulator, "ZEMBRA_TRACE_FILE", "/dev/full"),
     QuittingReader::none,
     {"zembra tracer: cannot write the trace to /dev/full: No space left on device; tracing "
      "stops"}},
    {"SimulatorTraceReaderQuits",
     Library::simulator,
     {{"ZEMBRA_SIM_TRACE", fifoMark}},
     QuittingReader::ofFifo,
     {"zembra simulator: cannot write the trace to <fifo>: Broken pipe; tracing stops"},
     "QOpenZembra -1"},
    {"TracerTraceFileReaderQuits",
     Library::tracer,
     plus(toSimulator, "ZEMBRA_TRACE_FILE", fifoMark),
     QuittingReader::ofFifo,
     {"zembra tracer: cannot write the trace to <fifo>: Broken pipe; tracing stops"},
     "# zembra trace "},
    // 2>&1 | head -n 1: the report has nowhere to go either.
    {"TracerStandardErrorReaderQuits",
     Library::tracer,
     toSimulator,
     QuittingReader::ofStandardError,
     {},
     "# zembra trace "},
};

class TraceStreams : public testing::TestWithParam<StreamCase> {};

TEST_P(TraceStreams, NeitherHangNorEndTheProgram) {
    const StreamCase& streamCase = GetParam();
    const std::string fifo = temporaryPath("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    Environment environment = streamCase.environment;
    for (auto& [name, value] : environment)
        if (value)
            substituted(*value, fifo);
    std::vector<std::string> arguments = {
        streamCase.library == Library::simulator ? ZEMBRA_SIMULATOR_PATH : ZEMBRA_TRACER_PATH,
        "QOpenZembra -1"};
    const bool forwarded = environment["ZEMBRA_TRACE_TARGET"] != fifo;
    // A call the tracer can't forward fails, saying why.
    if (!forwarded)
        arguments.insert(arguments.begin(), "--say-faults");
    std::vector<std::string> expectedOutput = {forwarded ? "QOpenZembra -1 = 1"
                                                         : "QOpenZembra -1 = fault"};
    if (streamCase.reader != QuittingReader::none) {
        arguments.insert(arguments.end(), manyCalls, "QCloseZembra");
        expectedOutput.insert(expectedOutput.end(), manyCalls, "QCloseZembra = 1");
    }
    ChildOptions options;
    if (streamCase.reader == QuittingReader::ofStandardError)
        options.errors = {Destination::quittingReader};
    if (streamCase.reader == QuittingReader::ofFifo)
        options.quittingFifoReader = fifo;
    const ChildRun run = runChild(ZEMBRA_PROGRAMMER_CALLS, arguments, environment, options);

    EXPECT_EQ(run.signal, 0) << "ended by signal " << run.signal;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.outputLines == expectedOutput) << "calls answered: " << run.outputLines.size();
    std::vector<std::string> expectedErrors = streamCase.errors;
    for (std::string& line : expectedErrors)
        substituted(line, fifo);
    EXPECT_EQ(withoutDurations(run.errorLines), expectedErrors);
    if (streamCase.reader != QuittingReader::none) {
        EXPECT_EQ(run.readLine.substr(0, streamCase.readLine.size()), streamCase.readLine)
            << "the session's line comes first: " << run.readLine;
    }
    std::remove(fifo.c_str());
}

INSTANTIATE_TEST_SUITE_P(Traces, TraceStreams, testing::ValuesIn(streamCases),
                         [](const testing::TestParamInfo<StreamCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
