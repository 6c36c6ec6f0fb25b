#pragma once

#include <map>
#include <string>
#include <vector>

// A program run to its end in a process of its own, so that each run loads the libraries afresh
// with the environment it is given.
struct ChildRun {
    int exitCode = -1;               // -1 when it did not exit normally
    std::vector<std::string> output; // standard output, line by line
    std::vector<std::string> errors; // standard error, line by line
};

// Runs program with arguments. Its environment is the test's own without any ZEMBRA_ variable,
// plus the given variables.
ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::map<std::string, std::string>& environment);

// The lines of a text file; none when it does not exist.
std::vector<std::string> fileLines(const std::string& path);

// A path in the test's temporary folder, different for each call, with no file there.
std::string temporaryPath(const std::string& name);
