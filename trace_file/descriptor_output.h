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
// once instead of waiting for a reader. So is a path that leads through a symbolic link another
// user planted: one in a sticky folder anyone may write to (such as /tmp), owned neither by us
// nor by the folder's owner, which Linux itself refuses to follow when protected_symlinks is
// set; the problem names the link. Links of the user's own are followed.
OpenedDescriptor openForAppending(const std::string& path);

// Whether writes to descriptor need writeAll's guard, asked once when a trace is opened: on POSIX
// the guard against SIGPIPE, for a pipe, a FIFO or a socket (or what can't be told); on Windows
// the lock that keeps appends of several writers apart, for a file on disk.
bool needsGuard(Descriptor descriptor);

// Whether the regular file at path, open as descriptor, ends within a line: it is not empty and
// its last byte is no line end. False when that can't be told.
bool endsWithinLine(const std::string& path, Descriptor descriptor);

void closeDescriptor(Descriptor descriptor);

// Writes all of data with one write() or WriteFile, unless the system takes less or the write
// is interrupted, when it resumes; so data appended to a file is never mixed with another
// writer's. With guarded set:
// - POSIX: a reader that has gone away is an error like any other ("Broken pipe"), not a signal
//   that ends the process.
// - Windows: the write holds a lock on a byte far past any end of file, taken by every writer of
//   traces, as Wine appends in two steps (finds the end, then writes there), and two processes
//   appending at once would otherwise overwrite each other's lines. Windows itself appends in
//   one step through a handle with append access only, and may refuse it the lock: the write is
//   then made without.
// guarded false skips that, for a descriptor needsGuard said no of. Returns why the write
// failed, or an empty text.
std::string writeAll(Descriptor descriptor, const char* data, std::size_t size,
                     bool guarded = true);

} // namespace zembra::trace_file
