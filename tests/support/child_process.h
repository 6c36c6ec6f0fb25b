#pragma once

// Running a built program to its end in a child process, so that each run loads the libraries
// afresh with the environment it is given. The one way the tests start a program, on POSIX and
// on Windows.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zembra::testing {

// Variables for a child: each set to its value, or removed when it has none.
using Environment = std::map<std::string, std::optional<std::string>>;

// Where a child's standard output or error goes.
struct Destination {
    enum Kind {
        ownFile,        // a file of the test's own, read back into the run
        file,           // the file at path, such as /dev/full
        goneReader,     // a pipe whose reader has gone
        quittingReader, // a pipe whose reader reads one line and goes away, as "| head -n 1"
                        // does, while the child runs (POSIX only)
        closed,         // nowhere: the descriptor closed (POSIX only)
    };
    Kind kind = ownFile;
    std::string path = {};
};

struct ChildOptions {
    // Standard input: the file at this path, or an empty file.
    std::optional<std::string> input = std::nullopt;
    Destination output = {};
    Destination errors = {};
    // A FIFO from which a reader reads one line and goes away while the child runs; the reader
    // opens it before the child starts (POSIX only).
    std::string quittingFifoReader = {};
    // A child that hangs is killed after this, and the test fails rather than blocks.
    std::chrono::seconds timeout{30};
};

// What a program run in a child process did.
struct ChildRun {
    int exitCode = -1;  // -1 when it did not exit normally
    int signal = 0;     // the signal that ended it, 0 when none did
    std::string output; // standard output, when it went to a file of the test's own
    std::string errors; // standard error, likewise
    std::vector<std::string> outputLines; // the same, line by line
    std::vector<std::string> errorLines;
    std::string readLine; // what a quitting reader read before it went away
};

// Runs program with the arguments and waits for it to end. Its environment is this process's
// without any ZEMBRA_ variable, changed as environment says.
ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                  const Environment& environment, const ChildOptions& options = {});

// The peak resident memory of the largest child that has ended, in KiB (POSIX only).
long largestChildMemoryKiB();

// A path in the test's temporary folder, different for each call, with no file there.
std::string temporaryPath(const std::string& name);

// The whole of a file, empty when there is none.
std::string fileText(const std::string& path);
void writeFile(const std::string& path, const std::string& text);

} // namespace zembra::testing
