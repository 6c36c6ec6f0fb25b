#include "input_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zembra::replay {

namespace {

InputText readAll(std::FILE* file, const std::string& name) {
    std::string text;
    char buffer[16384];
    std::size_t got;
    errno = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    if (std::ferror(file))
        return {std::nullopt,
                "cannot read " + name + ": " + (errno ? std::strerror(errno) : "read error")};
    return {std::move(text), std::string()};
}

} // namespace

InputText readInput(const std::string& path) {
    if (path == "-")
        return readAll(stdin, "standard input");
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return {std::nullopt,
                "cannot open " + path + ": " + (errno ? std::strerror(errno) : "open failed")};
    InputText input = readAll(file, path);
    std::fclose(file);
    return input;
}

} // namespace zembra::replay
