// Starts a program on the X display in DISPLAY and watches the root window for the first
// top-level window to be mapped. Prints two numbers on one line: the microseconds from just
// before the program was started to the map, and the program's peak resident memory (VmHWM, KiB)
// read after it has settled, just before it is asked to close.
//
//   bench_map_probe [--settle-ms N] [--timeout-ms N] -- program [arguments...]
//
// The program is closed the way a window manager closes a window (WM_DELETE_WINDOW), and killed
// when it doesn't exit in time. Exits with 1 when anything goes wrong, the reason on stderr.

#include "bench/resident_memory.h"

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    long settleMs = 300;
    long timeoutMs = 10000;
    char** program = nullptr;
};

[[noreturn]] void fail(const std::string& reason) {
    std::fprintf(stderr, "bench_map_probe: %s\n", reason.c_str());
    std::exit(1);
}

Options parse(int argc, char* argv[]) {
    Options options;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--") {
            ++i;
            break;
        }
        if ((argument == "--settle-ms" || argument == "--timeout-ms") && i + 1 < argc) {
            (argument == "--settle-ms" ? options.settleMs : options.timeoutMs) =
                std::strtol(argv[++i], nullptr, 10);
            continue;
        }
        fail("usage: bench_map_probe [--settle-ms N] [--timeout-ms N] -- program [arguments...]");
    }
    if (i >= argc)
        fail("no program given");
    options.program = argv + i;
    return options;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    if (!reply)
        fail(std::string("can't intern ") + name);
    return reply->atom;
}

long elapsedMs(Clock::time_point since) {
    return long(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Waits for the child to exit, up to timeoutMs; true when it did.
bool reaped(pid_t child, long timeoutMs, int& status) {
    const Clock::time_point start = Clock::now();
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            return true;
        if (done < 0 || elapsedMs(start) > timeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    const Options options = parse(argc, argv);

    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection))
        fail("can't connect to the X display");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t protocols = atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom(connection, "WM_DELETE_WINDOW");

    // The mask is in force once the server has answered the request.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (xcb_generic_error_t* error = xcb_request_check(
            connection,
            xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask))) {
        std::free(error);
        fail("can't watch the root window");
    }

    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    if (const int error =
            posix_spawnp(&child, options.program[0], nullptr, nullptr, options.program, environ))
        fail(std::string("can't start ") + options.program[0] + ": " + std::strerror(error));

    xcb_window_t mapped = XCB_NONE;
    Clock::time_point mappedAt;
    pollfd watched{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (mapped == XCB_NONE) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (map->event == root && !map->override_redirect && mapped == XCB_NONE) {
                    mappedAt = Clock::now();
                    mapped = map->window;
                }
            }
            std::free(event);
        }
        if (mapped != XCB_NONE)
            break;
        if (xcb_connection_has_error(connection))
            fail("lost the X display");
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            fail(std::string(options.program[0]) + " exited before mapping a window");
        if (elapsedMs(start) > options.timeoutMs) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            fail(std::string(options.program[0]) + " mapped no window in time");
        }
        poll(&watched, 1, 20);
    }

    // Settled: the first paint and whatever the program does right after showing are done.
    std::this_thread::sleep_for(std::chrono::milliseconds(options.settleMs));
    const std::string statusPath = "/proc/" + std::to_string(child) + "/status";
    const long peakKiB = statusKiB(statusPath.c_str(), "VmHWM");
    if (peakKiB < 0)
        fail("can't read " + statusPath);

    xcb_client_message_event_t close{};
    close.response_type = XCB_CLIENT_MESSAGE;
    close.format = 32;
    close.window = mapped;
    close.type = protocols;
    close.data.data32[0] = deleteWindow;
    close.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, mapped, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&close));
    xcb_flush(connection);

    int status = 0;
    if (!reaped(child, options.timeoutMs, status)) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        fail(std::string(options.program[0]) + " didn't close when asked");
    }
    xcb_disconnect(connection);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(std::string(options.program[0]) + " didn't exit cleanly");

    const auto microseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(mappedAt - start).count();
    std::printf("%lld %ld\n", static_cast<long long>(microseconds), peakKiB);
    return 0;
}
