#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// What a program run in a child process did.
struct ProgramRun {
    int status = -1; // the exit status; -1 when it did not exit normally
    std::string output;
    std::string errors;
};

// Where a child's standard output or error goes.
struct Destination {
    enum Kind {
        ownFile,    // a file of the test's own, read back into the run
        file,       // the file at path, such as /dev/full
        goneReader, // a pipe whose reader has gone
        closed,     // nowhere: the descriptor closed (POSIX only)
    };
    Kind kind = ownFile;
    std::string path = {};
};

// Runs program with the arguments, standard input read from the file at inputPath when given,
// and the environment of this process with each variable given set (an empty value removes
// it), and waits for it to end.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::map<std::string, std::string>& environment,
                      const std::optional<std::string>& inputPath = std::nullopt,
                      const Destination& output = {}, const Destination& errors = {});

// The peak resident memory of the largest child that has ended, in KiB (POSIX only).
long largestChildMemoryKiB();

// The path made full as this platform writes full paths (with its drive on Windows).
std::string fullPath(const std::string& path);

// A path for a file of the test's own in the temporary folder, removed if it is there.
std::string temporaryPath(const std::string& name);

// The whole of a file, empty when there is none.
std::string fileText(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
