#pragma once

#include "programmer.h"
#include "recorded_call.h"

#include <ostream>
#include <string>
#include <vector>

namespace zembra::replay {

// Makes the calls in order, writing each call's line in the tracer's format on out, flushed
// at once so that the lines of the calls made survive whatever the next call does. With check,
// each answer is compared with the recorded one and every difference written on problems as
// "LINE: expected ... got ...". A fault inside a call is written on problems as
// "FILE:LINE: ENTRY POINT: FAULT" with the line's call, and ends the replay.
// Returns the ExitStatus.
int replayCalls(Programmer& programmer, const std::vector<RecordedCall>& calls,
                const std::string& fileName, bool check, std::ostream& out, std::ostream& problems);

} // namespace zembra::replay
