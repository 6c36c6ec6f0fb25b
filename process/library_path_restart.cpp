#include "process/library_path_restart.h"

#include "device/library_choice.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Runs before any library's initialisation: only the C library's plain functions, the heap and
// std::string are used, and the environment is read from the array the loader passes.

namespace zembra::process {

namespace {

constexpr char searchPathName[] = "LD_LIBRARY_PATH=";
// Set in the environment of the new start only, and taken out of it first thing there.
constexpr char restartMark[] = "ZEMBRA_LIBRARY_PATH_RESTART=1";

bool startsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// An entry as it can be shown on one line: control bytes escaped, an empty one as "".
std::string shown(const std::string& entry) {
    if (entry.empty())
        return "\"\"";
    std::string text;
    for (const unsigned char byte : entry) {
        if (byte >= 0x20 && byte != 0x7f) {
            text += static_cast<char>(byte);
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
        text += escaped;
    }
    return text;
}

void say(const char* programName, const std::string& text) {
    const std::string line = std::string(programName) + ": " + text + "\n";
    // Standard error may be closed; the line is then lost, and nothing else is at stake.
    [[maybe_unused]] const ssize_t written = write(2, line.data(), line.size());
}

} // namespace

void restartWithoutRelativeLibraryPath(const char* programName, int refusalStatus, char** argv,
                                       char** environment) {
    if (!environment)
        return;
    bool restarted = false;
    int searchPaths = 0;
    const char* firstSearchPath = nullptr;
    std::vector<std::string> dropped;
    for (char** variable = environment; *variable;) {
        if (std::strcmp(*variable, restartMark) == 0) {
            // Taken out in place: the C library's environment is this same array.
            restarted = true;
            for (char** next = variable; *next; ++next)
                next[0] = next[1];
            continue;
        }
        if (startsWith(*variable, searchPathName)) {
            const char* value = *variable + std::strlen(searchPathName);
            // The loader takes the last of several; the program reads the first.
            if (++searchPaths == 1)
                firstSearchPath = value;
            const device::SearchPathEntries entries = device::splitSearchPath(value);
            dropped.insert(dropped.end(), entries.relative.begin(), entries.relative.end());
        }
        ++variable;
    }
    if (dropped.empty() && searchPaths <= 1)
        return;
    if (restarted) {
        say(programName, "LD_LIBRARY_PATH still has relative entries after starting again "
                         "without them; not starting");
        _exit(refusalStatus);
    }

    std::string kept;
    for (const std::string& entry : device::splitSearchPath(firstSearchPath).full)
        kept += (kept.empty() ? "" : ":") + entry;
    const std::string keptVariable = searchPathName + kept;
    std::vector<char*> newEnvironment;
    for (char** variable = environment; *variable; ++variable)
        if (!startsWith(*variable, searchPathName))
            newEnvironment.push_back(*variable);
    if (!kept.empty())
        newEnvironment.push_back(const_cast<char*>(keptVariable.c_str()));
    newEnvironment.push_back(const_cast<char*>(restartMark));
    newEnvironment.push_back(nullptr);

    if (!dropped.empty()) {
        std::string names;
        for (const std::string& entry : dropped)
            names += (names.empty() ? "" : ", ") + shown(entry);
        say(programName, "ignoring relative entries of LD_LIBRARY_PATH, so that a library is not "
                         "loaded from the working directory: " +
                             names);
    }
    execve("/proc/self/exe", argv, newEnvironment.data());
    say(programName, std::string("cannot start again without the relative entries of "
                                 "LD_LIBRARY_PATH: /proc/self/exe: ") +
                         std::strerror(errno));
    _exit(refusalStatus);
}

} // namespace zembra::process
