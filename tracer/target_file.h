#pragma once

#include <string>

namespace zembra::tracer {

// Whether path is a full one, which the working directory has no part in: "/lib/x.so" on POSIX;
// "C:\dll\zembra.dll" or "\\server\share\zembra.dll" on Windows, with "/" for "\" too.
bool isFullPath(const std::string& path);

// Whether something is at path that is not a regular file (a folder, a FIFO, a device),
// following symbolic links. False when nothing is there or it can't be told.
bool isOtherThanARegularFile(const std::string& path);

} // namespace zembra::tracer
