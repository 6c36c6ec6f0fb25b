#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

// A field of /proc/<pid>/status in KiB ("VmRSS", "VmHWM"), or -1 when it can't be read.
inline long statusKiB(const char* statusPath, const char* field) {
    std::FILE* file = std::fopen(statusPath, "r");
    if (!file)
        return -1;
    const std::size_t length = std::strlen(field);
    char line[256];
    long value = -1;
    while (std::fgets(line, sizeof line, file)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            value = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(file);
    return value;
}
