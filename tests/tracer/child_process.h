#pragma once

#include "file_lines.h"

#include <chrono>
#include <map>
#include <string>
#include <vector>

// A program run to its end in a process of its own, so that each run loads the libraries afresh
// with the environment it is given.
struct ChildRun {
    int exitCode = -1;               // -1 when it did not exit normally
    int signal = 0;                  // the signal that ended it, 0 when none did
    std::vector<std::string> output; // standard output, line by line
    std::vector<std::string> errors; // standard error, line by line
    std::string readLine;            // what a quitting reader read before it went away
};

// A reader that reads one line and goes away while the child runs, as "| head -n 1" does.
enum class QuittingReader {
    none,
    ofStandardError, // the child's standard error is a pipe to it (errors stays empty)
    ofFifo,          // it reads the FIFO at ChildOptions::fifo, opened before the child starts
};

struct ChildOptions {
    QuittingReader reader = QuittingReader::none;
    std::string fifo;
    // A child that hangs is killed after this, and the test fails rather than blocks.
    std::chrono::seconds timeout{30};
};

// Runs program with arguments. Its environment is the test's own without any ZEMBRA_ variable,
// plus the given variables.
ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::map<std::string, std::string>& environment,
                  const ChildOptions& options = {});

using zembra::testing::fileLines;

// A path in the test's temporary folder, different for each call, with no file there.
std::string temporaryPath(const std::string& name);
