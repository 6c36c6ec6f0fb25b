/*
 * Keeps the call being made and the two outputs in file-level pointers, because the code that runs
 * at the end of the process is handed neither. reportUnfinishedCallsOn sets the outputs, an
 * UnfinishedCall sets and clears the call, and reportUnfinishedCall reads both.
 */
#include "replay/unfinished_call.h"

#include "replay/call_line.h"

#ifndef _WIN32
#include <signal.h>
#endif

namespace zembra::replay {

namespace {

// Plain pointers, so that they are still there when the exit handler runs.
const std::string* callFile = nullptr;
const RecordedCall* callMade = nullptr;
LineOutput* lines = nullptr;
LineOutput* problems = nullptr;

#ifndef _WIN32
extern "C" void writeLinesAndEnd(int signalNumber) {
    if (lines)
        lines->writeWholeLinesFromHandler();
    // With the default action back, the raised signal itself ends the process, so exit handlers do
    // not run.
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}
#endif

} // namespace

UnfinishedCall::UnfinishedCall(const std::string& fileName, const RecordedCall& call) {
    // Only addresses are kept: both arguments must outlive this object.
    callFile = &fileName;
    callMade = &call;
}

UnfinishedCall::~UnfinishedCall() {
    // There is one mark, so a nested object would clear the outer one's.
    callMade = nullptr;
}

void reportUnfinishedCallsOn(LineOutput& out, LineOutput& errors) {
    lines = &out;
    problems = &errors;
#ifndef _WIN32
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        action.sa_handler = writeLinesAndEnd;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(signalNumber, &action, nullptr);
    }
#endif
}

extern "C" void reportUnfinishedCall() {
    if (lines)
        lines->flush();
    if (!callMade || !problems)
        return;
    *problems << std::string_view(*callFile) << ':' << callMade->line << ": ";
    writeCall(*problems, *callMade);
    *problems << ": the library ended the process during the call";
    problems->endLine();
}

} // namespace zembra::replay
