#pragma once

#include <string>

namespace zembra::tracer {

// Where the calls go when ZEMBRA_TRACE_TARGET is not set: to the programmer library that the
// program would load without the tracer. The tracer sits in a folder of its own (traced/) beside
// the program's, with a copy of the program, so a traced session is started by starting that copy,
// with nothing to set and nothing to undo, and traces the library the plain program uses:
//   Windows: zembra.dll in the folder above the tracer's, where the plain program loads it from;
//   Linux: libzembra.so in each full entry of searchPath (LD_LIBRARY_PATH), then in the folder
//   above the tracer's, as the plain program looks for it; a candidate that is the tracer's own
//   file is passed over, so the tracer named in LD_LIBRARY_PATH does not find itself.
struct DefaultTarget {
    std::string path;    // empty when there is none
    std::string problem; // why there is none: the places looked in
};

DefaultTarget findDefaultTarget(const std::string& tracerFile, const char* searchPath);

// Where the trace goes when neither ZEMBRA_TRACE_TARGET nor ZEMBRA_TRACE_FILE is set, as in a
// traced session started in one step: zembra.trace beside the tracer. Empty when tracerFile is.
std::string defaultTraceFile(const std::string& tracerFile);

// The full path of the file of the module (library or program) that holds address; empty when it
// can't be told.
std::string moduleFileOf(const void* address);

} // namespace zembra::tracer
