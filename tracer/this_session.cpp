#include "tracer/this_session.h"

#include <chrono>
#include <ctime>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace zembra::tracer {

namespace {

// The program's path as the system gives it; empty when it can't be told.
std::string programPath() {
#ifdef _WIN32
    char path[MAX_PATH + 1];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, length < MAX_PATH ? length : 0);
#else
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    return length > 0 && std::size_t(length) < sizeof path ? std::string(path, std::size_t(length))
                                                           : std::string();
#endif
}

std::string fileName(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Local time minus UTC at the moment, in minutes.
int offsetMinutes(std::time_t moment) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &moment);
    return int((_mkgmtime(&local) - moment) / 60);
#else
    localtime_r(&moment, &local);
    return int(local.tm_gmtoff / 60);
#endif
}

} // namespace

std::uint32_t thisProcess() {
#ifdef _WIN32
    return std::uint32_t(GetCurrentProcessId());
#else
    return std::uint32_t(getpid());
#endif
}

trace_line::SessionStart thisSession() {
    const auto now = std::chrono::system_clock::now();
    trace_line::SessionStart start;
    start.utcMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    start.offsetMinutes = offsetMinutes(std::chrono::system_clock::to_time_t(now));
    start.process = thisProcess();
    start.program = fileName(programPath());
    return start;
}

} // namespace zembra::tracer
