#include "replay/unfinished_call.h"

#include "replay/call_line.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#endif

namespace zembra::replay {

namespace {

// Plain pointers, so that they are still there when the exit handler runs.
const std::string* callFile = nullptr;
const RecordedCall* callMade = nullptr;
LineOutput* lines = nullptr;
LineOutput* problems = nullptr;

#ifdef _WIN32
// The thread that makes the calls, held still while an interrupt writes its lines.
HANDLE callingThread = nullptr;

// Ctrl-C, Ctrl-Break or the console closed: the system runs this on a thread of its own while
// the calling thread may still be inside a call, which may never return. The lines written, the
// process ends at once with the status the system gives an interrupted program; ending it
// through the library's own unloading could hang in that call's library.
BOOL WINAPI writeLinesOnInterrupt(DWORD) {
    if (callingThread)
        SuspendThread(callingThread);
    if (lines)
        lines->writeWholeLinesFromHandler();
    TerminateProcess(GetCurrentProcess(), UINT(STATUS_CONTROL_C_EXIT));
    return TRUE;
}
#else
extern "C" void writeLinesAndEnd(int signalNumber) {
    if (lines)
        lines->writeWholeLinesFromHandler();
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
#ifdef _WIN32
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &callingThread, 0,
                    FALSE, DUPLICATE_SAME_ACCESS);
    SetConsoleCtrlHandler(writeLinesOnInterrupt, TRUE);
#else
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
