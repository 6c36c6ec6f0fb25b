/*
 * Runs a program in a child process and hands back its exit status and what it wrote. runProgram()
 * picks temporary files for the streams, calls the platform's spawnAndWait(), and reads and
 * removes the files once the child has ended. The platforms differ in the environment: Windows
 * changes this process's own variables for the time of the run, while POSIX builds a separate list
 * for the child. A Destination can send an output stream to another file or a broken pipe, and the
 * run then holds no text for it.
 */
#include "program_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include "spawn_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace {

#ifdef _WIN32

int processId() {
    return int(GetCurrentProcessId());
}

// Sets the variables for as long as it lives, for the child to inherit.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const std::map<std::string, std::string>& variables) {
        for (const auto& [name, value] : variables) {
            char old[32768];
            const DWORD length = GetEnvironmentVariableA(name.c_str(), old, sizeof old);
            // The old value has to be read before the next call replaces it; nullopt makes the
            // destructor remove the variable again.
            saved_[name] =
                length > 0 && length < sizeof old ? std::optional(std::string(old)) : std::nullopt;
            SetEnvironmentVariableA(name.c_str(), value.empty() ? nullptr : value.c_str());
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_)
            SetEnvironmentVariableA(name.c_str(), value ? value->c_str() : nullptr);
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

HANDLE inheritedFile(const std::string& path, bool write) {
    // TRUE makes the handle inheritable, without which the child could not use it as a standard
    // stream.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileA(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The handle a child's stream is given.
HANDLE destinationHandle(const Destination& destination, const std::string& ownPath) {
    if (destination.kind == Destination::goneReader) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE reader = nullptr, writer = nullptr;
        if (!CreatePipe(&reader, &writer, &inherit, 0))
            return INVALID_HANDLE_VALUE;
        // Closed before the child starts, so the pipe has no reader and the child's writes fail.
        CloseHandle(reader);
        return writer;
    }
    return inheritedFile(destination.kind == Destination::file ? destination.path : ownPath, true);
}

int spawnAndWait(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& inputPath, const std::string& outputPath,
                 const std::string& errorsPath, const Destination& outputTo,
                 const Destination& errorsTo) {
    // The paths and arguments of these tests hold no quotes.
    std::string commandLine = '"' + program + '"';
    // Quotes keep an argument with spaces whole: the arguments --check and - follow the program as
    // "--check" "-".
    for (const std::string& argument : arguments)
        commandLine += " \"" + argument + '"';

    const HANDLE input = inheritedFile(inputPath, false);
    const HANDLE output = destinationHandle(outputTo, outputPath);
    const HANDLE errors = destinationHandle(errorsTo, errorsPath);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = errors;
    PROCESS_INFORMATION process{};
    // With no application name, Windows takes the program from the quoted start of the command
    // line. TRUE lets the child inherit the three handles, and the null environment gives it this
    // process's variables, including those ScopedEnvironment has set.
    const BOOL started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
    CloseHandle(input);
    CloseHandle(output);
    CloseHandle(errors);
    if (!started) {
        ADD_FAILURE() << "cannot start " << program << ": error " << GetLastError();
        return -1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // A child ended by an exception gives its code as a negative number: 0xC0000005 becomes
    // -1073741819.
    return int(status);
}

#else

int processId() {
    return int(getpid());
}

int spawnAndWait(const std::string& program, const std::vector<std::string>& arguments,
                 const std::map<std::string, std::string>& environment,
                 const std::string& inputPath, const std::string& outputPath,
                 const std::string& errorsPath, const Destination& outputTo,
                 const Destination& errorsTo) {
    // A map holds each name once, so a given variable replaces the inherited one instead of
    // standing beside it.
    std::map<std::string, std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        // Only the first equals sign divides name from value: A=b=c gives A and b=c.
        const std::size_t equals = text.find('=');
        variables[text.substr(0, equals)] =
            equals == std::string::npos ? std::string() : text.substr(equals + 1);
    }
    for (const auto& [name, value] : environment) {
        if (value.empty())
            variables.erase(name);
        else
            variables[name] = value;
    }
    std::vector<std::string> environmentTexts;
    for (const auto& [name, value] : variables)
        environmentTexts.push_back(name + "=" + value);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputPath.c_str(), O_RDONLY, 0);
    std::vector<int> pipeWriters;
    const auto direct = [&](int descriptor, const Destination& destination,
                            const std::string& ownPath) {
        if (destination.kind == Destination::closed) {
            posix_spawn_file_actions_addclose(&actions, descriptor);
        } else if (destination.kind == Destination::goneReader) {
            int ends[2];
            if (pipe(ends) != 0)
                ADD_FAILURE() << "no pipe";
            // The parent drops the read end at once, so that no reader is left. The write end must
            // stay open until the spawn, when the child duplicates it onto the descriptor, and is
            // therefore kept in pipeWriters.
            close(ends[0]);
            posix_spawn_file_actions_adddup2(&actions, ends[1], descriptor);
            posix_spawn_file_actions_addclose(&actions, ends[1]);
            pipeWriters.push_back(ends[1]);
        } else {
            const std::string& path =
                destination.kind == Destination::file ? destination.path : ownPath;
            posix_spawn_file_actions_addopen(&actions, descriptor, path.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        }
    };
    direct(STDOUT_FILENO, outputTo, outputPath);
    direct(STDERR_FILENO, errorsTo, errorsPath);
    pid_t child = 0;
    const int spawned =
        zembra::testing::spawnProgram(child, program, arguments, environmentTexts, actions);
    posix_spawn_file_actions_destroy(&actions);
    for (const int writer : pipeWriters)
        close(writer);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program << ": error " << spawned;
        return -1;
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#endif

} // namespace

std::string fullPath(const std::string& path) {
#ifdef _WIN32
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    // For a buffer too small the function returns the size it needs, so a length not below the
    // buffer's means there is no full path to use, and the path goes back unchanged.
    return length > 0 && length < sizeof full ? std::string(full) : path;
#else
    return path;
#endif
}

std::string temporaryPath(const std::string& name) {
    static int made = 0;
    // The process id keeps test programs running at once apart, and the counter keeps calls apart:
    // the first call in process 4321, for "stdout", ends in replay_test_4321_1_stdout.
    const std::string path = testing::TempDir() + "replay_test_" + std::to_string(processId()) +
                             "_" + std::to_string(++made) + "_" + name;
    std::remove(path.c_str());
    return path;
}

std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The stream is a temporary, closed at the end of the statement, so the text is in the file before
// a child is started to read it. Binary mode keeps line ends as given.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

long largestChildMemoryKiB() {
#ifdef _WIN32
    return 0;
#else
    rusage usage{};
    // Counts only children already waited for, as spawnAndWait() does.
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
#endif
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::map<std::string, std::string>& environment,
                      const std::optional<std::string>& inputPath, const Destination& outputTo,
                      const Destination& errorsTo) {
    std::string input = inputPath.value_or("");
    if (!inputPath) {
        // An empty file gives the child end of input at once, where the test's own standard input
        // could leave it waiting.
        input = temporaryPath("empty_input");
        writeFile(input, "");
    }
    const std::string outputPath = temporaryPath("stdout");
    const std::string errorsPath = temporaryPath("stderr");
    ProgramRun run;
#ifdef _WIN32
    {
        // The block ends with the child's run, so this process's variables are put back before the
        // output is read.
        ScopedEnvironment scoped(environment);
        run.status =
            spawnAndWait(program, arguments, input, outputPath, errorsPath, outputTo, errorsTo);
    }
#else
    run.status = spawnAndWait(program, arguments, environment, input, outputPath, errorsPath,
                              outputTo, errorsTo);
#endif
    run.output = fileText(outputPath);
    run.errors = fileText(errorsPath);
    std::remove(outputPath.c_str());
    std::remove(errorsPath.c_str());
    if (!inputPath)
        std::remove(input.c_str());
    return run;
}
