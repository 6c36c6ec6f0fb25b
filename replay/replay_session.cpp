/*
 * Makes the stored calls one after another, writes a line for each and works out the exit status.
 * Each turn of the loop in replayCalls reads a call, runs it, writes its line on out and then puts
 * on problems what is to be said of it. A fault or an overrun returns at once, while a failed
 * output is noticed before the next call. In the status, a failed output outranks both a fault and
 * a differing answer.
 */
#include "replay/replay_session.h"

#include "device/library_fault.h"
#include "replay/answer_comparer.h"
#include "replay/call_line.h"
#include "replay/call_runner.h"
#include "replay/exit_status.h"
#include "replay/list_overrun.h"
#include "replay/unfinished_call.h"

namespace zembra::replay {

namespace {

// Where the recording left a call that had not returned.
const char* unfinishedText(Unfinished unfinished) {
    // Meant for a call that had not returned; Unfinished::no would get the second text.
    return unfinished == Unfinished::didNotReturn ? " did not return when recorded"
                                                  : " had not returned when the recording ended";
}

} // namespace

bool reportFailedOutput(LineOutput& out, LineOutput& problems) {
    if (out.failureToReport() && !problems.failed()) {
        problems << "zembra_replay: cannot write " << std::string_view(out.name()) << ": "
                 << std::string_view(out.problem()) << "; no further call is made";
        problems.endLine();
    }
    // Asked after the message is written, so that a failure noted while writing it counts too.
    return out.failed() || problems.failed();
}

int replayCalls(device::Programmer& programmer, const RecordedCalls& calls,
                const std::string& fileName, bool check, LineOutput& out, LineOutput& problems) {
    bool differed = false;
    // Declared outside the loop because next reuses its storage from call to call.
    RecordedCall call;
    RecordedCalls::Reader reader(calls);
    // Before a problem's line, the lines before it, so that the two keep their order when they
    // go to the same place.
    const auto problem = [&]() -> LineOutput& {
        out.flush();
        return problems;
    };
    while (reader.next(call)) {
        // Tested before the call is made, so a failure met while writing one call's line keeps the
        // next call from being made.
        if (out.failed() || problems.failed())
            break;
        const auto reportFault = [&](const std::exception& fault) {
            problem() << std::string_view(fileName) << ':' << call.line << ": "
                      << std::string_view(fault.what()) << " (in the call ";
            writeCall(problems, call);
            problems << ')';
            problems.endLine();
        };
        CallOutcome outcome;
        try {
            // Lives only while runCall is at work: it is destroyed before a handler below writes
            // its message.
            UnfinishedCall unfinished(fileName, call);
            outcome = runCall(programmer, call);
        } catch (const device::LibraryFault& fault) {
            reportFault(fault);
            return reportFailedOutput(out, problems) ? outputFailed : faultInCall;
        } catch (const ListOverrun& overrun) {
            // No answer came back, so the call gets no line on out; the problem's line shows the
            // call instead.
            reportFault(overrun);
            return reportFailedOutput(out, problems) ? outputFailed : faultInCall;
        }
        writeCallLine(out, call, outcome.answer, outcome.microseconds);
        out.endLine();
        if (call.unfinished != Unfinished::no) {
            problem() << call.line << ": ";
            writeCall(problems, call);
            problems << unfinishedText(call.unfinished)
                     << (check ? "; its answer is not checked" : "");
            problems.endLine();
        } else if (check && call.expected) {
            // One answer can differ in several ways, each with its own line. The replay goes on
            // after them, and differed only matters for the status at the end.
            for (const std::string& difference :
                 answerDifferences(call.entryPoint, *call.expected, outcome.answer)) {
                problem() << call.line << ": " << difference;
                problems.endLine();
                differed = true;
            }
        }
    }
    // Flushed before the status is chosen, so that a write that fails only now still counts.
    out.flush();
    if (reportFailedOutput(out, problems))
        return outputFailed;
    return differed ? answersDiffered : allAsRecorded;
}

} // namespace zembra::replay
