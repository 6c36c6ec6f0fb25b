/*
 * Judges a path before a library is loaded from it, with one version of each check for Windows and
 * one for POSIX. The full path check looks at the text alone, while the file check asks the
 * system.
 */
#include "tracer/target_file.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

// The system's own calls, not std::filesystem, which would make the tracer DLL several times
// larger on Windows.
namespace zembra::tracer {

#ifdef _WIN32

namespace {
bool isSlash(char c) {
    return c == '\\' || c == '/';
}
} // namespace

bool isFullPath(const std::string& path) {
    // The slash is required because "C:x.dll" is relative to the current directory of drive C.
    const bool drive = path.size() >= 3 &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                       path[1] == ':' && isSlash(path[2]);
    const bool share = path.size() >= 3 && isSlash(path[0]) && isSlash(path[1]);
    return drive || share;
}

bool isOtherThanARegularFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // A failed query gives false, so bindTarget goes on and tries to bind.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0;
}

#else

bool isFullPath(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

bool isOtherThanARegularFile(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

#endif

} // namespace zembra::tracer
