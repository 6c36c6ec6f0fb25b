/*
 * Runs nm on a shared library through runChild and collects the names it lists, throwing when nm
 * does not exit with 0.
 */
#pragma once

#include "tests/support/child_process.h"

#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace zembra::testing {

// The names a shared library exports, as `nm -D --defined-only` lists them.
inline std::set<std::string> exportedNames(const std::string& nm, const std::string& library) {
    const ChildRun run = runChild(nm, {"-D", "--defined-only", library}, {});
    if (run.exitCode != 0)
        throw std::runtime_error(nm + " -D --defined-only " + library + " failed: " + run.errors);
    std::set<std::string> names;
    for (const std::string& line : run.outputLines) {
        std::istringstream fields(line);
        std::string address, type, name;
        // A line of fewer than three fields adds nothing; "0000000000001139 T QGetPins" gives
        // QGetPins.
        if (fields >> address >> type >> name)
            names.insert(name);
    }
    return names;
}

} // namespace zembra::testing
