#pragma once

#include "replay/line_output.h"
#include "replay/recorded_call.h"

#include <string>

namespace zembra::replay {

// Marks the call being made, for as long as this object lives, so that a library that ends the
// process inside the call (calling exit) still leaves word of which call it was:
// reportUnfinishedCall, registered with std::atexit, writes "FILE:LINE: CALL: the library ended
// the process during the call" on standard error. Costs nothing but two pointers: the text is
// made only then.
class UnfinishedCall {
public:
    UnfinishedCall(const std::string& fileName, const RecordedCall& call);
    ~UnfinishedCall();

    UnfinishedCall(const UnfinishedCall&) = delete;
    UnfinishedCall& operator=(const UnfinishedCall&) = delete;
};

// Where the lines go when the process ends: what out holds is written first, so that the lines
// of the calls made are not lost, then the report on errors. Both must live until the process
// ends. An interrupt or termination signal (SIGINT, SIGTERM, SIGHUP), as when a call hangs and
// the replay is stopped, still writes the whole lines out holds before the signal ends the
// process; on Windows, Ctrl-C, Ctrl-Break or the console closed do the same.
void reportUnfinishedCallsOn(LineOutput& out, LineOutput& errors);

extern "C" void reportUnfinishedCall();

} // namespace zembra::replay
