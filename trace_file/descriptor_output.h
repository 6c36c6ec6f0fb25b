#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writing at the operating system's level, unbuffered, so each write is on its way when it
// returns and no stream state survives a failure; and without the C runtime's descriptors, which
// on Windows a program without a console lacks.
namespace zembra::trace_file {

// A file descriptor (POSIX) or a file handle (Windows).
using Descriptor = std::intptr_t;
inline constexpr Descriptor noDescriptor = -1;

// The process's standard error; noDescriptor when it has none.
Descriptor standardError();

struct OpenedDescriptor {
    Descriptor descriptor = noDescriptor; // noDescriptor when the file could not be opened
    std::string problem;                  // why not, empty when opened
};

// Opens path for appending, creating a missing file. A FIFO that no process reads is refused at
// once instead of waiting for a reader.
OpenedDescriptor openForAppending(const std::string& path);

void closeDescriptor(Descriptor descriptor);

// Writes all of data, resuming after interruptions and partial writes. A reader that has gone
// away is an error like any other ("Broken pipe"), not a signal that ends the process. Returns
// why the write failed, or an empty text.
std::string writeAll(Descriptor descriptor, const char* data, std::size_t size);

} // namespace zembra::trace_file
