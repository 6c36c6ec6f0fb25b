/*
 * Runs a program as a child process and collects its exit status, output and errors. The child's
 * streams go to temporary files, which are read once it has ended. Where a quitting reader is
 * asked for, a thread reads one line from a pipe or FIFO and closes it while the main thread waits
 * for the child. Both share one deadline, so neither waits forever.
 */
#include "child_process.h"

#include "spawn_program.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

extern char** environ;

std::string temporaryPath(const std::string& name) {
    // Atomic, so that calls from several threads still get different numbers.
    static std::atomic<int> made{0};
    const std::string path = testing::TempDir() + "tracer_test_" + std::to_string(getpid()) + "_" +
                             std::to_string(++made) + "_" + name;
    std::remove(path.c_str());
    return path;
}

namespace {

// Reads from descriptor until a line end, the end of the data or the deadline, then closes it.
std::string readOneLineAndQuit(int descriptor, std::chrono::steady_clock::time_point deadline) {
    std::string read;
    while (read.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{descriptor, POLLIN, 0};
        // Waiting at most 50 ms at a time lets the loop notice the deadline even when nothing
        // arrives.
        if (poll(&ready, 1, 50) <= 0)
            continue;
        char buffer[256];
        const ssize_t size = ::read(descriptor, buffer, sizeof buffer);
        if (size == 0)
            break;
        if (size > 0)
            read.append(buffer, std::size_t(size));
    }
    // Closing is what makes the reader vanish: the child's later writes find no reader.
    close(descriptor);
    // Drops what arrived after the line end: "ab\ncd" gives "ab". Without a line end, everything
    // read is returned.
    return read.substr(0, read.find('\n'));
}

} // namespace

ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::map<std::string, std::string>& environment,
                  const ChildOptions& options) {
    // The test's own variables replace inherited ones of the same name: the first of two would win.
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        const std::string name = entry.substr(0, entry.find('='));
        if (name.compare(0, 7, "ZEMBRA_") != 0 && !environment.count(name))
            variables.push_back(entry);
    }
    for (const auto& [name, value] : environment)
        variables.push_back(name + "=" + value);

    const std::string outputPath = temporaryPath("stdout");
    const std::string errorsPath = temporaryPath("stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int readerEnd = -1;
    int errorPipe[2] = {-1, -1};
    if (options.reader == QuittingReader::ofStandardError) {
        // Close-on-exec keeps the child from inheriting the read end, which would leave the pipe
        // with a reader after ours quits. The copy made as standard error stays open.
        if (pipe2(errorPipe, O_CLOEXEC) != 0)
            ADD_FAILURE() << "no pipe: " << std::strerror(errno);
        readerEnd = errorPipe[0];
        posix_spawn_file_actions_adddup2(&actions, errorPipe[1], STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    if (options.reader == QuittingReader::ofFifo) {
        // O_NONBLOCK lets the open return although no writer is there yet.
        readerEnd = open(options.fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (readerEnd == -1)
            ADD_FAILURE() << "cannot read " << options.fifo << ": " << std::strerror(errno);
    }
    pid_t child = 0;
    const int spawned =
        zembra::testing::spawnProgram(child, program, arguments, variables, actions);
    posix_spawn_file_actions_destroy(&actions);
    // While this copy of the write end is open, the reader would never see the end of the data.
    if (errorPipe[1] != -1)
        close(errorPipe[1]);

    ChildRun run;
    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    std::thread reader;
    if (readerEnd != -1)
        reader = std::thread([&run, readerEnd, deadline] {
            run.readLine = readOneLineAndQuit(readerEnd, deadline);
        });
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
        // Destroying a thread that is still joinable would end the test process.
        if (reader.joinable())
            reader.join();
        return run;
    }
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child runs, so the deadline is checked about every
    // 5 ms.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << program << " did not finish within " << options.timeout.count()
                          << " s; killed";
            kill(child, SIGKILL);
            // Reaps the killed child and fills status, so that the run reports SIGKILL.
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The thread writes to run, so it must finish before run is returned.
    if (reader.joinable())
        reader.join();
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.output = fileLines(outputPath);
    run.errors = fileLines(errorsPath);
    std::remove(outputPath.c_str());
    std::remove(errorsPath.c_str());
    return run;
}
