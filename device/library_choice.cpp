#include "library_choice.h"

#include <unistd.h>

#include <algorithm>

namespace zembra {

LibraryChoice chooseLibrary(const std::string& fileName, const char* searchPath,
                            const std::string& programFolder) {
    LibraryChoice choice;
    std::vector<std::string> folders;
    if (searchPath) {
        const std::string entries = searchPath;
        std::size_t start = 0;
        while (start <= entries.size()) {
            const std::size_t end = std::min(entries.find_first_of(":;", start), entries.size());
            const std::string entry = entries.substr(start, end - start);
            if (!entry.empty() && entry.front() == '/')
                folders.push_back(entry);
            else if (!entries.empty())
                choice.skippedEntries = true;
            start = end + 1;
        }
    }
    if (!programFolder.empty())
        folders.push_back(programFolder);

    for (const std::string& folder : folders) {
        choice.searched.push_back(folder);
        const std::string candidate = folder + (folder.back() == '/' ? "" : "/") + fileName;
        if (access(candidate.c_str(), F_OK) == 0) {
            choice.path = candidate;
            break;
        }
    }
    return choice;
}

std::string programFolder() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size())
        return {};
    path.resize(static_cast<std::size_t>(length));
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string()
                                      : path.substr(0, std::max<std::size_t>(slash, 1));
}

} // namespace zembra
