/*
 * Starts a program with chosen arguments, environment and standard streams, waits for it within a
 * time limit and gathers what it wrote. runChild makes the temporary files and hands their paths
 * to spawnAndWait, which has one body for Windows and one for POSIX, and reads the output files
 * back once the child has ended. Both bodies take the child's variables from childVariables, which
 * relies on the platform's inheritedVariables and nameKey. A child that can't be started or
 * outlasts the timeout is recorded as a test failure, and runChild still returns a run.
 */
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace zembra::testing {
namespace {

#ifdef _WIN32
// Windows compares variable names without regard to case.
std::string nameKey(std::string name) {
    // The cast keeps a char above 0x7F from reaching toupper as a negative int, which is
    // undefined.
    for (char& c : name)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::vector<std::string> inheritedVariables() {
    std::vector<std::string> variables;
    char* block = GetEnvironmentStringsA();
    // The block is a row of zero-ended strings closed by an empty one, so each step skips a string
    // and its zero. A null block ends the loop at once.
    for (const char* entry = block; entry && *entry; entry += std::strlen(entry) + 1)
        variables.emplace_back(entry);
    if (block)
        FreeEnvironmentStringsA(block);
    return variables;
}

int processId() {
    return int(GetCurrentProcessId());
}
#else
// POSIX names differ by case, so Path and PATH stay two variables.
std::string nameKey(std::string name) {
    return name;
}

std::vector<std::string> inheritedVariables() {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable)
        variables.emplace_back(*variable);
    return variables;
}

int processId() {
    return int(getpid());
}
#endif

// NAME=value entries: the inherited ones less any ZEMBRA_ variable and those the test changes
// (the first of two of one name would win), then the test's own.
std::vector<std::string> childVariables(const Environment& environment) {
    // Variables the test removes are noted here as well as those it sets: both lose their
    // inherited entry, and only those with a value are added again below.
    std::map<std::string, bool> changed;
    for (const auto& [name, value] : environment)
        changed[nameKey(name)] = true;
    std::vector<std::string> variables;
    for (const std::string& entry : inheritedVariables()) {
        // Windows keeps entries such as "=C:=C:\..." whose name begins with "=".
        const std::string name = nameKey(entry.substr(0, entry.find('=', 1)));
        // The prefix is compared after nameKey, so an inherited zembra_x is dropped on Windows and
        // kept on POSIX.
        if (name.compare(0, 7, "ZEMBRA_") != 0 && !changed.count(name))
            variables.push_back(entry);
    }
    // Added after the filter, so a test can still give the child a ZEMBRA_ variable of its own.
    for (const auto& [name, value] : environment)
        if (value)
            variables.push_back(name + "=" + *value);
    return variables;
}

std::vector<std::string> textLines(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> lines;
    // A line end at the very end adds no empty line: "a\nb\n" and "a\nb" both give a and b, and an
    // empty text gives no lines.
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

#ifdef _WIN32

HANDLE inheritedFile(const std::string& path, bool write) {
    // Without the TRUE the child would not inherit the handle, and its standard stream would be
    // unusable.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileA(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The handle a child's stream is given.
HANDLE destinationHandle(const Destination& destination, const std::string& ownPath) {
    if (destination.kind == Destination::quittingReader)
        ADD_FAILURE() << "a quitting reader is POSIX only";
    if (destination.kind == Destination::goneReader) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE reader = nullptr, writer = nullptr;
        if (!CreatePipe(&reader, &writer, &inherit, 0))
            return INVALID_HANDLE_VALUE;
        // Closed before the child starts, so the child can't inherit the read end and its writes
        // find no reader.
        CloseHandle(reader);
        return writer;
    }
    return inheritedFile(destination.kind == Destination::file ? destination.path : ownPath, true);
}

void spawnAndWait(ChildRun& run, const std::string& program,
                  const std::vector<std::string>& arguments, const Environment& environment,
                  const ChildOptions& options, const std::string& inputPath,
                  const std::string& outputPath, const std::string& errorsPath) {
    if (!options.quittingFifoReader.empty())
        ADD_FAILURE() << "a quitting reader is POSIX only";
    // The paths and arguments of these tests hold no quotes.
    std::string commandLine = '"' + program + '"';
    // CreateProcess takes one command line, not a list; the quotes keep an argument with spaces in
    // one piece.
    for (const std::string& argument : arguments)
        commandLine += " \"" + argument + '"';
    // The environment block: NAME=value entries sorted by name, each ended by a zero, and one
    // zero more.
    std::vector<std::string> variables = childVariables(environment);
    std::sort(variables.begin(), variables.end(),
              [](const std::string& a, const std::string& b) { return nameKey(a) < nameKey(b); });
    std::string block;
    // The zeros are part of the string: A=1 and B=2 give "A=1\0B=2\0\0".
    for (const std::string& variable : variables)
        block += variable + '\0';
    block += '\0';

    const HANDLE input = inheritedFile(inputPath, false);
    const HANDLE output = destinationHandle(options.output, outputPath);
    const HANDLE errors = destinationHandle(options.errors, errorsPath);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = errors;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        block.data(), nullptr, &startup, &process);
    CloseHandle(input);
    CloseHandle(output);
    CloseHandle(errors);
    if (!started) {
        ADD_FAILURE() << "cannot start " << program << ": error " << GetLastError();
        return;
    }
    // The wait counts in milliseconds: 30 s become 30000.
    const DWORD timeout = DWORD(options.timeout.count() * 1000);
    if (WaitForSingleObject(process.hProcess, timeout) == WAIT_TIMEOUT) {
        ADD_FAILURE() << program << " did not finish within " << options.timeout.count()
                      << " s; killed";
        TerminateProcess(process.hProcess, 1);
        // TerminateProcess returns before the process is gone; this wait makes sure that it no
        // longer writes to the files runChild reads next.
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // A status above 0x7FFFFFFF turns negative: 0xC0000005, an access violation, becomes
    // -1073741819.
    run.exitCode = int(status);
}

#else

// Reads from descriptor until a line end, the end of the data or the deadline, then closes it.
std::string readOneLineAndQuit(int descriptor, std::chrono::steady_clock::time_point deadline) {
    std::string read;
    while (read.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        // Each wait lasts 50 ms at most, so the deadline is checked again even when no data comes.
        pollfd ready{descriptor, POLLIN, 0};
        if (poll(&ready, 1, 50) <= 0)
            continue;
        char buffer[256];
        const ssize_t size = ::read(descriptor, buffer, sizeof buffer);
        if (size == 0)
            break;
        // A failed read gives -1 and leads to another round, until the deadline.
        if (size > 0)
            read.append(buffer, std::size_t(size));
    }
    // From here on the child's writes fail for want of a reader, which is what a quitting reader
    // is for.
    close(descriptor);
    // Whatever came after the line end in the same read is dropped: "a\nb" gives "a". Without a
    // line end find gives npos and the whole text is returned.
    return read.substr(0, read.find('\n'));
}

// argv or envp: the strings' pointers, ended by a null pointer.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    // The pointers lead into the strings' own buffers, so the strings must stay alive and
    // unchanged until the spawn has been made.
    std::vector<char*> result;
    for (std::string& text : strings)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

void spawnAndWait(ChildRun& run, const std::string& program,
                  const std::vector<std::string>& arguments, const Environment& environment,
                  const ChildOptions& options, const std::string& inputPath,
                  const std::string& outputPath, const std::string& errorsPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputPath.c_str(), O_RDONLY, 0);
    // This process's copies of the pipes' write ends, kept open until the child has been started
    // with its own.
    std::vector<int> pipeWriters;
    int readerEnd = -1;
    const auto direct = [&](int descriptor, const Destination& destination,
                            const std::string& ownPath) {
        if (destination.kind == Destination::closed) {
            posix_spawn_file_actions_addclose(&actions, descriptor);
        } else if (destination.kind == Destination::goneReader ||
                   destination.kind == Destination::quittingReader) {
            int ends[2];
            // O_CLOEXEC closes both original ends when the program starts, and only the dup2 copy,
            // which lacks the flag, stays. Otherwise the child would hold the read end of its own
            // pipe, and its writes would not fail once the reader had gone.
            if (pipe2(ends, O_CLOEXEC) != 0) {
                ADD_FAILURE() << "no pipe: " << std::strerror(errno);
                return;
            }
            if (destination.kind == Destination::goneReader)
                close(ends[0]);
            else
                readerEnd = ends[0];
            posix_spawn_file_actions_adddup2(&actions, ends[1], descriptor);
            pipeWriters.push_back(ends[1]);
        } else {
            const std::string& path =
                destination.kind == Destination::file ? destination.path : ownPath;
            posix_spawn_file_actions_addopen(&actions, descriptor, path.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        }
    };
    direct(STDOUT_FILENO, options.output, outputPath);
    direct(STDERR_FILENO, options.errors, errorsPath);
    if (!options.quittingFifoReader.empty()) {
        // A blocking open would wait for a writer, and the child that is to write has not been
        // started yet; O_NONBLOCK returns at once.
        readerEnd = open(options.quittingFifoReader.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (readerEnd == -1)
            ADD_FAILURE() << "cannot read " << options.quittingFifoReader << ": "
                          << std::strerror(errno);
    }

    // These become argv, whose first entry is the program itself. posix_spawn does not search
    // PATH, so program must be a path.
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables = childVariables(environment);
    std::vector<char*> argv = pointers(words);
    std::vector<char*> envp = pointers(variables);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While a write end stayed open here, the reader would not see the end of the data when the
    // child exits, and would wait until the deadline.
    for (const int writer : pipeWriters)
        close(writer);

    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    std::thread reader;
    // Reading needs a thread of its own because this one watches the child. The thread writes to
    // run and must be joined on every way out, also since destroying a joinable thread ends the
    // test program.
    if (readerEnd != -1)
        reader = std::thread([&run, readerEnd, deadline] {
            run.readLine = readOneLineAndQuit(readerEnd, deadline);
        });
    // posix_spawn returns the error number itself, so the message is made from spawned and not
    // from errno.
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
        if (reader.joinable())
            reader.join();
        return;
    }
    int status = 0;
    // WNOHANG gives 0 while the child runs, so the loop can look at the deadline every 5 ms
    // instead of blocking in waitpid.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << program << " did not finish within " << options.timeout.count()
                          << " s; killed";
            kill(child, SIGKILL);
            // Reaps the killed child and fills status, so that a killed run shows signal 9 and
            // exit code -1.
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (reader.joinable())
        reader.join();
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

#endif

} // namespace

ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                  const Environment& environment, const ChildOptions& options) {
    std::string input = options.input.value_or("");
    // A child that reads its input meets the end of the data at once instead of waiting on the
    // input of the test program.
    if (!options.input) {
        input = temporaryPath("empty_input");
        writeFile(input, "");
    }
    // Both paths are made even when a stream goes elsewhere; no file appears there then, and the
    // text read back is empty.
    const std::string outputPath = temporaryPath("stdout");
    const std::string errorsPath = temporaryPath("stderr");
    ChildRun run;
    spawnAndWait(run, program, arguments, environment, options, input, outputPath, errorsPath);
    run.output = fileText(outputPath);
    run.errors = fileText(errorsPath);
    run.outputLines = textLines(run.output);
    run.errorLines = textLines(run.errors);
    std::remove(outputPath.c_str());
    std::remove(errorsPath.c_str());
    // Only the empty file made above is removed; an input the caller named stays.
    if (!options.input)
        std::remove(input.c_str());
    return run;
}

long largestChildMemoryKiB() {
#ifdef _WIN32
    return 0;
#else
    rusage usage{};
    // Counts children that have been waited for, as spawnAndWait does. It is the maximum over all
    // of them, so it does not fall after a smaller child.
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
#endif
}

std::string temporaryPath(const std::string& name) {
    static std::atomic<int> made{0};
    // The process id keeps test programs running side by side apart, the counter the calls within
    // one: the third call in process 412 for "stdout" ends in zembra_test_412_3_stdout.
    const std::string path = ::testing::TempDir() + "zembra_test_" + std::to_string(processId()) +
                             "_" + std::to_string(++made) + "_" + name;
    // An earlier process with the same id may have left a file of this name.
    std::remove(path.c_str());
    return path;
}

std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // A missing or empty file only sets the fail bit of text, and str() is still empty.
    text << file.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so a child started next
    // finds the whole text.
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace zembra::testing
