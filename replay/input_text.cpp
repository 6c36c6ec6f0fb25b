#include "replay/input_text.h"

#include "trace_line/message_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zembra::replay {

namespace {

std::string readAll(std::FILE* file, const std::string& name, SessionReader& reader) {
    char buffer[65536];
    std::size_t got;
    // The C standard doesn't require fread to set errno, so a 0 left here selects the fixed
    // wording below.
    errno = 0;
    // A refusal returns the same empty text as a normal end; the caller has to learn of it from
    // the reader.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        if (!reader.read(std::string_view(buffer, got)))
            return std::string();
    if (std::ferror(file))
        return "cannot read " + name + ": " + (errno ? std::strerror(errno) : "read error");
    return std::string();
}

} // namespace

std::string readInput(const std::string& path, SessionReader& reader) {
    if (path == "-")
        return readAll(stdin, "standard input", reader);
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return "cannot open " + trace_line::shownPath(path) + ": " +
               (errno ? std::strerror(errno) : "open failed");
    const std::string problem = readAll(file, trace_line::shownPath(path), reader);
    std::fclose(file);
    return problem;
}

} // namespace zembra::replay
