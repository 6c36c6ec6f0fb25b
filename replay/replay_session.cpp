#include "replay/replay_session.h"

#include "device/library_fault.h"
#include "replay/answer_comparer.h"
#include "replay/call_line.h"
#include "replay/call_runner.h"
#include "replay/call_summary.h"
#include "replay/call_timeout.h"
#include "replay/exit_status.h"
#include "replay/list_overrun.h"
#include "replay/unfinished_call.h"

#include <memory>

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
    ReplayOptions options;
    options.check = check;
    return replayCalls(programmer, calls, fileName, options, nullptr, out, problems);
}

int replayCalls(device::Programmer& programmer, const RecordedCalls& calls,
                const std::string& fileName, const ReplayOptions& options, JunitReport* junit,
                LineOutput& out, LineOutput& problems) {
    const bool check = options.check;
    const bool rounds = options.repeat > 1;
    std::optional<PaceKeeper> pace;
    if (options.pace)
        pace.emplace(*options.pace);
    ReplyTolerances tolerances(options.tolerances);
    std::unique_ptr<CallSummary> summary;
    if (options.summary)
        summary = std::make_unique<CallSummary>();

    bool differed = false;
    int round = 1;
    RecordedCall call;
    // Before a problem's line, the lines before it, so that the two keep their order when they
    // go to the same place.
    const auto problem = [&]() -> LineOutput& {
        out.flush();
        return problems;
    };
    // A call's note begins with its line, and its round when there are several.
    const auto callNote = [&]() -> LineOutput& {
        problem();
        if (rounds)
            problems << "round " << round << ", ";
        return problems << call.line << ": ";
    };
    // Every way the replay ends: the summary and the report written, and the status.
    const auto ended = [&](int status) {
        if (summary)
            summary->write(problems);
        std::string unwritten;
        if (junit && !junit->write(unwritten)) {
            problem() << "zembra_replay: " << std::string_view(unwritten);
            problems.endLine();
        }
        out.flush();
        return reportFailedOutput(out, problems) ? outputFailed : status;
    };

    std::unique_ptr<CallTimeout> timeout;
    if (options.timeoutMilliseconds) {
        const std::string limit = secondsText(*options.timeoutMilliseconds);
        timeout = std::make_unique<CallTimeout>(
            *options.timeoutMilliseconds, [&, limit](const RecordedCall& hung) {
                problem() << std::string_view(fileName) << ':' << hung.line << ": ";
                writeCall(problems, hung);
                problems << " had not returned after " << std::string_view(limit)
                         << "; the replay ends, as a call can't be taken back";
                problems.endLine();
                if (junit)
                    junit->addError(rounds ? round : 0, hung, "did not return within " + limit);
                return ended(callTimedOut);
            });
    }

    for (; round <= options.repeat; ++round) {
        if (pace)
            pace->beginRound();
        tolerances.beginRound();
        RecordedCalls::Reader reader(calls);
        while (reader.next(call)) {
            if (out.failed() || problems.failed())
                return ended(outputFailed);
            if (options.lines && !options.lines->holds(call.line))
                continue;
            if (pace)
                pace->waitBefore(call);
            const auto reportFault = [&](const std::exception& fault) {
                problem() << std::string_view(fileName) << ':' << call.line << ": "
                          << std::string_view(fault.what()) << " (in the call ";
                writeCall(problems, call);
                problems << ')';
                problems.endLine();
                if (junit)
                    junit->addError(rounds ? round : 0, call, fault.what());
            };
            CallOutcome outcome;
            try {
                UnfinishedCall unfinished(fileName, call);
                WatchedCall watched(timeout.get(), call);
                outcome = runCall(programmer, call);
            } catch (const device::LibraryFault& fault) {
                reportFault(fault);
                return ended(faultInCall);
            } catch (const ListOverrun& overrun) {
                reportFault(overrun);
                return ended(faultInCall);
            }
            writeCallLine(out, call, outcome.answer, outcome.microseconds);
            out.endLine();
            const ReplyTolerance* tolerance =
                tolerances.empty() ? nullptr : tolerances.called(call.entryPoint);
            std::vector<std::string> differences;
            if (call.unfinished != Unfinished::no) {
                writeCall(callNote(), call);
                problems << unfinishedText(call.unfinished)
                         << (check ? "; its answer is not checked" : "");
                problems.endLine();
            } else if (check && call.expected) {
                differences =
                    tolerance ? toleratedDifferences(*tolerance, *call.expected, outcome.answer)
                              : answerDifferences(call.entryPoint, *call.expected, outcome.answer);
                for (const std::string& difference : differences) {
                    callNote() << std::string_view(difference);
                    problems.endLine();
                    differed = true;
                }
            }
            if (summary)
                summary->add(call.entryPoint, outcome.microseconds, !differences.empty());
            if (junit)
                junit->add(rounds ? round : 0, call, outcome.microseconds, differences);
        }
    }
    return ended(differed ? answersDiffered : allAsRecorded);
}

} // namespace zembra::replay
