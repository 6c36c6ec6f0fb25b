#include "process/full_path.h"

#include <cerrno>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace zembra::process {

std::string fullPath(const std::string& path) {
#ifdef _WIN32
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    return length > 0 && length < sizeof full ? std::string(full) : path;
#else
    if (!path.empty() && path.front() == '/')
        return path;
    std::vector<char> directory(4096);
    while (!getcwd(directory.data(), directory.size())) {
        if (errno != ERANGE || directory.size() > (1u << 20))
            return path;
        directory.resize(directory.size() * 2);
    }
    return std::string(directory.data()) + '/' + path;
#endif
}

} // namespace zembra::process
