#include "replay_session.h"

#include "answer_comparer.h"
#include "call_line.h"
#include "call_runner.h"
#include "exit_status.h"
#include "library_fault.h"
#include "list_overrun.h"
#include "unfinished_call.h"

namespace zembra::replay {

namespace {

// The call as its line wrote it, for messages.
std::string writtenCall(const RecordedCall& call) {
    std::string text = call.name;
    for (std::int32_t argument : call.arguments)
        text += ' ' + std::to_string(argument);
    return text;
}

} // namespace

int replayCalls(Programmer& programmer, const std::vector<RecordedCall>& calls,
                const std::string& fileName, bool check, std::ostream& out,
                std::ostream& problems) {
    bool differed = false;
    for (const RecordedCall& call : calls) {
        const std::string place = fileName + ":" + std::to_string(call.line) + ": ";
        const auto reportFault = [&](const std::exception& fault) {
            problems << place << fault.what() << " (in the call " << writtenCall(call) << ")\n"
                     << std::flush;
        };
        CallOutcome outcome;
        try {
            UnfinishedCall unfinished(place + writtenCall(call) +
                                      ": the library ended the process during the call");
            outcome = runCall(programmer, call);
        } catch (const LibraryFault& fault) {
            reportFault(fault);
            return faultInCall;
        } catch (const ListOverrun& overrun) {
            reportFault(overrun);
            return faultInCall;
        }
        out << callLine(outcome.call, call.name, outcome.answer, outcome.microseconds) << '\n'
            << std::flush;
        if (check && call.expected) {
            for (const std::string& difference :
                 answerDifferences(call.name, *call.expected, outcome.answer)) {
                problems << call.line << ": " << difference << '\n' << std::flush;
                differed = true;
            }
        }
    }
    return differed ? answersDiffered : allAsRecorded;
}

} // namespace zembra::replay
