#pragma once

#include <cstdio>
#include <string>
#include <type_traits>

namespace zembra::simulator {

// One line of the trace: the entry point's name, then each integer argument in decimal, all
// separated by single blanks. Pointer arguments are left out.
template <typename... Arguments> std::string traceLine(const char* name, Arguments... arguments) {
    std::string line = name;
    [[maybe_unused]] const auto append = [&line](auto argument) {
        if constexpr (!std::is_pointer_v<decltype(argument)>) {
            line += ' ';
            line += std::to_string(argument);
        }
    };
    (append(arguments), ...);
    return line;
}

// Appends one line per entry-point call to a file, flushed at once, so the trace is complete
// even when the program using the library crashes.
class TraceWriter {
public:
    // Traces to the file at path; a null or empty path means no trace. A file that cannot be
    // opened is reported on problems, once, and the calls go untraced.
    TraceWriter(const char* path, std::FILE* problems);
    ~TraceWriter();

    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    template <typename... Arguments> void record(const char* name, Arguments... arguments) {
        if (file_)
            write(traceLine(name, arguments...));
    }

private:
    void write(const std::string& line);

    std::FILE* file_ = nullptr;
};

} // namespace zembra::simulator
