// zembra_replay [OPTION]... FILE: makes the calls of a recorded trace again, in order, through
// the programmer library, and prints each call's line as the tracer writes it.

#include "device/library_binding.h"
#include "process/full_path.h"
#include "process/library_path_restart.h"
#include "replay/exit_status.h"
#include "replay/input_text.h"
#include "replay/line_output.h"
#include "replay/replay_options.h"
#include "replay/replay_session.h"
#include "replay/session_reader.h"
#include "replay/unfinished_call.h"
#include "trace_line/message_text.h"

#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace zembra::replay;

// The streams, made once the standard descriptors are sure to be open. They live until the
// process ends, for the exit handler.
LineOutput* outStream = nullptr;
LineOutput* errorStream = nullptr;

// Every way out: what is still to be written is written, and a failed write has the status of
// its own.
int ended(int status) {
    LineOutput& out = *outStream;
    LineOutput& errors = *errorStream;
    out.flush();
    errors.flush();
    return reportFailedOutput(out, errors) ? outputFailed : status;
}

int fail(const std::string& problem) {
    LineOutput& errors = *errorStream;
    errors << "zembra_replay: " << problem;
    errors.endLine();
    return ended(badInput);
}

int replay(const std::vector<std::string>& arguments) {
    LineOutput& out = *outStream;
    LineOutput& errors = *errorStream;
    const ParsedOptions parsed = parseOptions(arguments);
    if (!parsed.options) {
        errors << "zembra_replay: " << parsed.problem;
        errors.endLine();
        // A bad value is said in one line; a command line without anything gets the usage too.
        if (arguments.empty()) {
            errors << usageText;
            errors.endLine();
        }
        return ended(badInput);
    }
    const ReplayOptions& options = *parsed.options;
    if (options.help) {
        out << usageText;
        out.endLine();
        out << helpText;
        out.endLine();
        return ended(allAsRecorded);
    }

    const std::string fileName =
        options.input == "-" ? "<stdin>" : zembra::trace_line::shownPath(options.input);
    SessionReader reader(options.input == "-" ? "<stdin>" : options.input, options.check);
    const std::string unread = readInput(options.input, reader);
    if (!unread.empty())
        return fail(unread);
    const Session session = reader.finish();
    if (!session.problems.empty()) {
        for (const std::string& problem : session.problems) {
            errors << problem;
            errors.endLine();
        }
        return ended(badInput);
    }

    // The report's file is made before the library is bound: a path that can't be written is
    // bad input, found before any call.
    std::unique_ptr<JunitReport> junit;
    if (options.junit) {
        std::string unwritable;
        junit = JunitReport::create(*options.junit, fileName, unwritable);
        if (!junit)
            return fail(unwritable);
    }

    auto bound =
        options.library
            ? zembra::device::LibraryBinding::bind(zembra::process::fullPath(*options.library))
            : zembra::device::LibraryBinding::bind();
    if (!bound.binding)
        return fail(bound.error);

    // A line cut short is no call; with --check it counts as a difference.
    for (const std::string& note : session.notes) {
        errors << note;
        errors.endLine();
        // Counted as a difference with --check, so the report shows it as one too: named by its
        // line, "4: the line was cut short when it was recorded".
        if (junit && options.check) {
            const std::string inFile = fileName + ":";
            std::string name = note.rfind(inFile, 0) == 0 ? note.substr(inFile.size()) : note;
            const std::size_t what = name.find(": ");
            junit->addFailure(name, what == std::string::npos ? name : name.substr(what + 2));
        }
    }
    reportUnfinishedCallsOn(out, errors);
    std::atexit(reportUnfinishedCall);
    const int status =
        replayCalls(*bound.binding, session.calls, fileName, options, junit.get(), out, errors);
    return ended(status == allAsRecorded && options.check && !session.notes.empty()
                     ? answersDiffered
                     : status);
}

} // namespace

ZEMBRA_RESTART_WITHOUT_RELATIVE_LIBRARY_PATH("zembra_replay", badInput);

#ifdef __MINGW32__
// With the C++ runtime linked in, its default answer to an exception that nobody catches (it
// writes the exception's type by name) brings a demangler of 36 KiB with it, a tenth of the
// program. main catches every exception itself, so this one only ends the process, as that one
// does after its message.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
    std::abort();
}
} // namespace __gnu_cxx
#endif

int main(int argc, char** argv) {
    prepareStandardStreams();
    outStream = new LineOutput(LineOutput::Stream::output);
    errorStream = new LineOutput(LineOutput::Stream::errors);
    try {
        return replay(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        return fail("not enough memory");
    } catch (const std::exception& error) {
        return fail(error.what());
    }
}
