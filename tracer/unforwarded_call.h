#pragma once

#include <string>

namespace zembra::tracer {

// What a call does that the tracer has no library to pass on to: it fails, so that the caller's
// guard reports it as it reports a fault of the library (a box in the window, one line and a
// status other than 0 in the replay), where answers of 0 would look like a programmer that is not
// attached. reason is the tracer's one line saying why the calls are not forwarded.
//   Linux: a C++ exception whose message is reason, which the guard shows.
//   Windows: the exception STATUS_DLL_NOT_FOUND (0xC0000135), as a C++ exception can't leave a
//   DLL that has a C++ runtime of its own; reason is shown first, once: in a box in a program
//   with windows, on standard error in a console program.
[[noreturn]] void failUnforwardedCall(const std::string& reason);

} // namespace zembra::tracer
