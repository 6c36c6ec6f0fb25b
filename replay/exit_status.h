#pragma once

namespace zembra::replay {

// How zembra_replay ends.
enum ExitStatus : int {
    allAsRecorded = 0,   // every call made (and, with --check, answered as recorded)
    answersDiffered = 1, // --check found an answer other than the one recorded
    badInput = 2,        // bad command line, unreadable or bad input, or no library bound
    faultInCall = 3,     // a call faulted; the calls before it were made
    outputFailed = 4,    // standard output or error could not be written: no further call made
    callTimedOut = 5,    // --timeout: a call had not returned in time; the process ended in it
};

} // namespace zembra::replay
