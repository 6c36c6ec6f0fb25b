#include "tracer/default_target.h"

#include "device/library_binding.h"
#include "tracer/tracer_settings.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "device/library_choice.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>
#endif

namespace zembra::tracer {

namespace {

#ifdef _WIN32
constexpr const char* separators = "\\/";
#else
constexpr const char* separators = "/";
#endif

// The folder holding path, without a trailing separator but for a root ("/", "C:\").
std::string folderOf(const std::string& path) {
    const std::size_t separator = path.find_last_of(separators);
    if (separator == std::string::npos)
        return std::string();
    const bool root = separator == 0 || (separator == 2 && path[1] == ':');
    return path.substr(0, root ? separator + 1 : separator);
}

std::string inFolder(const std::string& folder, const char* fileName) {
    const bool separated =
        !folder.empty() && std::string(separators).find(folder.back()) != std::string::npos;
    return folder + (separated ? "" : std::string(1, separators[0])) + fileName;
}

std::string noTarget(const std::string& places) {
    return std::string(targetVariable) + " is not set, and there is no " +
           device::programmerLibraryName + " to pass the calls on to in " + places;
}

#ifndef _WIN32
bool isSameFile(const struct stat& one, const std::string& path) {
    struct stat other;
    return stat(path.c_str(), &other) == 0 && one.st_dev == other.st_dev &&
           one.st_ino == other.st_ino;
}
#endif

} // namespace

std::string defaultTraceFile(const std::string& tracerFile) {
    const std::string folder = folderOf(tracerFile);
    return folder.empty() ? std::string() : inFolder(folder, "zembra.trace");
}

#ifdef _WIN32

DefaultTarget findDefaultTarget(const std::string& tracerFile, const char*) {
    const std::string folder = folderOf(folderOf(tracerFile));
    if (folder.empty())
        return {std::string(), noTarget("the folder above the tracer's (" + tracerFile + ")")};
    const std::string candidate = inFolder(folder, device::programmerLibraryName);
    const int size = MultiByteToWideChar(CP_UTF8, 0, candidate.c_str(), -1, nullptr, 0);
    std::wstring wide(size > 0 ? std::size_t(size) : 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, candidate.c_str(), -1, wide.data(), size);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {std::string(), noTarget(folder + ", the folder above the tracer's")};
    return {candidate, std::string()};
}

std::string moduleFileOf(const void* address) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
        return std::string();
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, path.data(), DWORD(path.size()));
        if (length == 0)
            return std::string();
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size > 0 ? std::size_t(size) : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(size > 0 ? std::size_t(size) - 1 : 0);
    return narrow;
}

#else

DefaultTarget findDefaultTarget(const std::string& tracerFile, const char* searchPath) {
    std::vector<std::string> folders = device::splitSearchPath(searchPath).full;
    const std::string above = folderOf(folderOf(tracerFile));
    if (!above.empty())
        folders.push_back(above);
    struct stat tracer {};
    const bool tracerKnown = stat(tracerFile.c_str(), &tracer) == 0;

    std::string searched;
    for (const std::string& folder : folders) {
        const std::string candidate = inFolder(folder, device::programmerLibraryName);
        searched += (searched.empty() ? "" : ", ") + folder;
        if (access(candidate.c_str(), F_OK) == 0 && !(tracerKnown && isSameFile(tracer, candidate)))
            return {candidate, std::string()};
    }
    return {std::string(), noTarget(searched.empty() ? "any folder" : searched)};
}

std::string moduleFileOf(const void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname || !*info.dli_fname)
        return std::string();
    char full[PATH_MAX];
    return realpath(info.dli_fname, full) ? std::string(full) : std::string();
}

#endif

} // namespace zembra::tracer
