#pragma once

// Starting a program in a child process the POSIX way, for the tests that run the built programs.

#include <spawn.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace zembra::testing {

// Starts program with the arguments and an environment of exactly the given NAME=value entries,
// its standard streams as actions set them up. Returns 0 with the child's id in child, or the
// error number.
inline int spawnProgram(pid_t& child, const std::string& program,
                        const std::vector<std::string>& arguments,
                        std::vector<std::string> environment,
                        const posix_spawn_file_actions_t& actions) {
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> result;
        for (std::string& text : strings)
            result.push_back(text.data());
        result.push_back(nullptr);
        return result;
    };
    std::vector<char*> argv = pointers(words);
    std::vector<char*> envp = pointers(environment);
    return posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
}

} // namespace zembra::testing
