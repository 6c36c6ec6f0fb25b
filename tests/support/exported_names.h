#pragma once

#include <cstdio>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace zembra::testing {

// The names a shared library exports, as `nm -D --defined-only` lists them.
inline std::set<std::string> exportedNames(const std::string& nm, const std::string& library) {
    const std::string command = nm + " -D --defined-only '" + library + "'";
    std::FILE* output = popen(command.c_str(), "r");
    if (!output)
        throw std::runtime_error("cannot run " + command);
    std::set<std::string> names;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, output)) {
        std::istringstream fields(buffer);
        std::string address, type, name;
        if (fields >> address >> type >> name)
            names.insert(name);
    }
    if (pclose(output) != 0)
        throw std::runtime_error(command + " failed");
    return names;
}

} // namespace zembra::testing
