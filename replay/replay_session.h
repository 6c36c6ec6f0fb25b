#pragma once

#include "device/programmer.h"
#include "replay/junit_report.h"
#include "replay/line_output.h"
#include "replay/recorded_calls.h"
#include "replay/replay_options.h"

#include <string>

namespace zembra::replay {

// Makes the calls in order, writing each call's line in the tracer's format on out. With check,
// each answer is compared with the recorded one and every difference written on problems as
// "LINE: expected ... got ...". A call the recording shows had not returned is made too, and
// said so on problems ("LINE: CALL did not return when recorded"); with check, its answer is not
// compared, as none was recorded. A fault inside a call is written on problems as
// "FILE:LINE: ENTRY POINT: FAULT" with the line's call, and ends the replay. A write to out or
// problems that fails ends it too: no further call is made, and one line on problems (where it
// can still be written) says so. Returns the ExitStatus.
//
// The options pace the calls, limit each call's time, tolerate differences of AGet's value, pick
// the lines, repeat the session ("round 2, LINE: ..." then), and write a summary on problems and
// a JUnit report into junit (when given) at the end.
int replayCalls(device::Programmer& programmer, const RecordedCalls& calls,
                const std::string& fileName, const ReplayOptions& options, JunitReport* junit,
                LineOutput& out, LineOutput& problems);

// The same with no option but check.
int replayCalls(device::Programmer& programmer, const RecordedCalls& calls,
                const std::string& fileName, bool check, LineOutput& out, LineOutput& problems);

// When out can't be written, one line on problems saying so, and true; also true when problems
// can't be written.
bool reportFailedOutput(LineOutput& out, LineOutput& problems);

} // namespace zembra::replay
