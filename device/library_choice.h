#pragma once

#include <string>
#include <vector>

namespace zembra::device {

// The entries of a search path such as LD_LIBRARY_PATH, separated by ':' or ';': the full ones,
// beginning with '/', and the others, empty or relative, which the loader would take against the
// working directory. An unset or empty search path has no entries.
struct SearchPathEntries {
    std::vector<std::string> full;
    std::vector<std::string> relative;
};

SearchPathEntries splitSearchPath(const char* searchPath);

// Which file the programmer library is loaded from (Linux). The program decides, and the loader
// only ever gets a full path, so none of the loader's own searching (subfolders of each entry,
// skipping a file it can't use, the working directory behind an empty entry) has a say.
//
// The candidates, in order, are fileName in each full entry of the search path (LD_LIBRARY_PATH,
// whose entries are separated by ':' or ';'), then in the program's own folder. Empty and
// relative entries are never searched. The first candidate that exists is the one, whether or
// not it can be loaded.
struct LibraryChoice {
    std::string path;                  // the file chosen; empty when no candidate exists
    std::vector<std::string> searched; // the folders looked in, in order
    bool skippedEntries = false;       // the search path had empty or relative entries
};

LibraryChoice chooseLibrary(const std::string& fileName, const char* searchPath,
                            const std::string& programFolder);

// The folder of the running program's executable; empty when it can't be told.
std::string programFolder();

} // namespace zembra::device
