// zembra_replay [--library PATH] [--check] FILE: makes the calls of a recorded trace again, in
// order, through the programmer library, and prints each call's line as the tracer writes it.

#include "exit_status.h"
#include "input_text.h"
#include "library_binding.h"
#include "library_path_restart.h"
#include "replay_options.h"
#include "replay_session.h"
#include "session_reader.h"
#include "unfinished_call.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace zembra::replay;

constexpr const char* programName = "zembra_replay";

int fail(const std::string& problem) {
    std::cerr << programName << ": " << problem << '\n';
    return badInput;
}

// A path given on the command line is taken as meant: a relative one is made full against the
// working directory here, rather than left to the loader's search.
std::string fullPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.string();
}

} // namespace

ZEMBRA_RESTART_WITHOUT_RELATIVE_LIBRARY_PATH(programName, badInput);

int main(int argc, char** argv) {
    const ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::cerr << programName << ": " << parsed.problem << '\n' << usageText << '\n';
        return badInput;
    }
    const ReplayOptions& options = *parsed.options;
    if (options.help) {
        std::cout << usageText << '\n' << helpText << '\n';
        return allAsRecorded;
    }

    const InputText input = readInput(options.input);
    if (!input.text)
        return fail(input.problem);
    const std::string fileName = options.input == "-" ? "<stdin>" : options.input;
    const Session session = readSession(*input.text, fileName, options.check);
    if (!session.problems.empty()) {
        for (const std::string& problem : session.problems)
            std::cerr << problem << '\n';
        return badInput;
    }

    auto bound = options.library ? zembra::LibraryBinding::bind(fullPath(*options.library))
                                 : zembra::LibraryBinding::bind();
    if (!bound.binding)
        return fail(bound.error);

    std::atexit(reportUnfinishedCall);
    return replayCalls(*bound.binding, session.calls, fileName, options.check, std::cout,
                       std::cerr);
}
