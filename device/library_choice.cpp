/*
 * Picks the full path of the programmer library by testing for the file folder by folder. The
 * search path is split into full and relative entries, and the full ones are tried first, then the
 * program's folder. The relative ones only leave a flag in the result.
 */
#include "device/library_choice.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

namespace zembra::device {

SearchPathEntries splitSearchPath(const char* searchPath) {
    SearchPathEntries entries;
    const std::string text = searchPath ? searchPath : "";
    // The start may equal the size, so a trailing separator counts: "/a:" gives "/a", then an
    // empty entry at 3.
    for (std::size_t start = 0; !text.empty() && start <= text.size();) {
        const std::size_t end = std::min(text.find_first_of(":;", start), text.size());
        std::string entry = text.substr(start, end - start);
        (!entry.empty() && entry.front() == '/' ? entries.full : entries.relative)
            .push_back(std::move(entry));
        start = end + 1;
    }
    return entries;
}

LibraryChoice chooseLibrary(const std::string& fileName, const char* searchPath,
                            const std::string& programFolder) {
    LibraryChoice choice;
    SearchPathEntries entries = splitSearchPath(searchPath);
    std::vector<std::string> folders = std::move(entries.full);
    choice.skippedEntries = !entries.relative.empty();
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
    // readlink() cuts a long path silently, so a full buffer counts as failure.
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size())
        return {};
    path.resize(static_cast<std::size_t>(length));
    const std::size_t slash = path.find_last_of('/');
    // For "/program" the slash is at 0, and keeping one character gives "/" rather than an empty
    // folder.
    return slash == std::string::npos ? std::string()
                                      : path.substr(0, std::max<std::size_t>(slash, 1));
}

} // namespace zembra::device
