"""What both window drivers share: an X display of their own, on which every process they start
runs in a session of its own and is killed outright if the driver dies (setpriv --pdeathsig),
and a started program whose calls are read back from the simulator's trace.

The native driver (tests/e2e/window_e2e_test.py) and the Wine driver (desk/wine_desk.py,
wine_window_test.py) each build on these with what only their platform has; the scenarios both
run are in desktop_scenarios.py.
"""

import os
import re
import signal
import subprocess
import sys
import time
import unittest

WAIT_SECONDS = 10.0  # the longest any one expected change may take
# The one way the tests and the tools start an X server.
XVFB_DISPLAY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "xvfb_display.sh")


def fail(message):
    raise AssertionError(message)


def wait_until(condition, what, seconds=WAIT_SECONDS, interval=0.02):
    """Polls condition until it returns something true, which is returned."""
    deadline = time.monotonic() + seconds
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            fail(f"timed out after {seconds:g} s waiting for {what}")
        time.sleep(interval)


def run_tests(module, arguments, tear_down):
    """Runs the tests of the module named, unittest given the arguments, and exits with 0 when
    every one passed. tear_down runs at the end, on a stop request (SIGTERM, SIGHUP, SIGINT) too,
    so that the display and everything on it go even then."""
    def stop_requested(signum, frame):
        raise SystemExit(128 + signum)
    for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(sig, stop_requested)

    try:
        program = unittest.main(module=module, argv=[sys.argv[0], *arguments], exit=False,
                                verbosity=2)
    finally:
        tear_down()
    sys.exit(0 if program.result.wasSuccessful() else 1)


def session_members(session):
    """The ids of the live processes in the given session, its leader included."""
    members = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        # After the command: state, ppid, pgrp, session; a zombie has nothing left to stop.
        if int(fields[3]) == session and fields[0] != "Z":
            members.append(int(entry))
    return members


def kill_sessions(sessions, sig):
    for session in sessions:
        for pid in session_members(session):
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass


class DesktopSession:
    """The processes started for a display, and the display itself once start_xvfb has begun
    it. A subclass gives env(): the environment of anything on the display."""

    def __init__(self):
        self.display = None
        self._processes = []  # each the leader of a session of its own

    def env(self):
        raise NotImplementedError

    def start_process(self, argv, env, **options):
        # Each in a session of its own, killed outright when this driver is (setpriv keeps the
        # process id; a preexec_fn could hang in a driver that runs threads, as GLib's do).
        process = subprocess.Popen(["setpriv", "--pdeathsig", "KILL", "--", *argv], env=env,
                                   start_new_session=True, **options)
        self._processes.append(process)
        return process

    def stop_process(self, process, seconds=3):
        """Stops the process and everything in its session: asks first, then forces."""
        def stopped():
            process.poll()
            return process.returncode is not None and not session_members(process.pid)

        for sig in (signal.SIGTERM, signal.SIGKILL):
            if process.returncode is None:
                try:
                    process.send_signal(sig)
                except ProcessLookupError:
                    pass
            kill_sessions([process.pid], sig)
            try:
                wait_until(stopped, f"process {process.pid} to stop", seconds=seconds)
                break
            except AssertionError:
                continue
        if process in self._processes:
            self._processes.remove(process)

    def stop_processes(self):
        """Stops every process still running, the latest first."""
        for process in reversed(list(self._processes)):
            self.stop_process(process)

    def start_xvfb(self, arguments, env, log, settle_keyboard=True):
        """Starts Xvfb with the arguments on a display it chooses (xvfb_display.sh), and sets
        display to it. With settle_keyboard, one key is sent before any client runs: the
        server's keyboard takes the key map of the device that sent the last key, and on the
        first key sent through XTEST it tells every client that the map changed (MappingNotify).
        A window manager then drops all its key bindings and takes them again, and a close key
        sent meanwhile reaches the window instead and is lost. Sent first, the key changes
        nothing for anyone."""
        read_end, write_end = os.pipe()
        xvfb = self.start_process([XVFB_DISPLAY, *arguments], env=env, stdin=subprocess.DEVNULL,
                                  stdout=write_end, stderr=log)
        os.close(write_end)
        display = b""
        with os.fdopen(read_end, "rb") as reader:
            while not display.endswith(b"\n"):
                chunk = reader.read1(16)
                if not chunk:
                    fail(f"Xvfb exited ({xvfb.wait()}) before naming its display")
                display += chunk
        self.display = display.decode().strip()
        if settle_keyboard:
            self.xdotool("key", "shift")

    def xdotool(self, *arguments):
        result = subprocess.run(["xdotool", *arguments], env=self.env(),
                                stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                timeout=WAIT_SECONDS)
        if result.returncode != 0:
            fail(f"xdotool {' '.join(arguments)} failed: {result.stderr.strip()}")
        return result.stdout

    def windows_named(self, caption, visible=True):
        """The X windows captioned caption, the visible ones alone unless told."""
        result = subprocess.run(["xdotool", "search", *(["--onlyvisible"] if visible else []),
                                 "--name", f"^{re.escape(caption)}$"],
                                env=self.env(), stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=WAIT_SECONDS)
        return [int(line) for line in result.stdout.split()]


class TracedProgram:
    """One start of the program on the simulator: its process (process), the simulator's trace
    (trace_path) and its standard error (stderr_path), on the desk given (desk). A subclass
    gives click(name), the Button8 of the window among them, and label_text(name) and
    field_text(name), a label's text and a field's as its desk reads them."""

    def stderr(self):
        with open(self.stderr_path, errors="replace") as stderr:
            return stderr.read().replace("\r\n", "\n")

    def check_alive(self):
        if self.process.poll() is not None:
            fail(f"the program exited with status {self.process.returncode}; "
                 f"its standard error:\n{self.stderr()}")

    def key(self, *keys):
        for key in keys:
            self.desk.xdotool("key", key)

    def type(self, text):
        self.desk.xdotool("type", "--delay", "20", "--", text)

    def trace(self):
        with open(self.trace_path) as trace:
            return trace.read().splitlines()

    def expect_trace(self, expected, what):
        """Waits until the trace holds as many lines as expected, then compares them all."""
        def enough():
            self.check_alive()
            return len(self.trace()) >= len(expected)
        try:
            wait_until(enough, f"{len(expected)} lines of trace")
        except AssertionError:
            pass
        lines = self.trace()
        if lines != list(expected):
            fail(f"{what}: the trace differs\n  expected: {list(expected)}\n  got:      {lines}")

    def expect_label(self, name, expected, what):
        """Waits until the label shows the expected text."""
        last = []

        def shows():
            last[:] = [self.label_text(name)]
            return last[0] == expected
        try:
            wait_until(shows, what)
        except AssertionError:
            fail(f"{what}: expected {expected!r}, {name} says {last[0]!r}")

    def expect_field(self, name, expected, what):
        """Waits until the field (the spin edit, say) shows the expected text."""
        last = []

        def shows():
            last[:] = [self.field_text(name)]
            return last[0] == expected
        try:
            wait_until(shows, what)
        except AssertionError:
            fail(f"{what}: expected {expected!r}, {name} shows {last[0]!r}")

    def expect_trace_ends(self, expected, what):
        """Closes a sequence with a click on QGetPins: X delivers input in order, so whatever a
        key or click before made is in the trace before the click's QGetPins."""
        self.click("Button8")
        self.expect_trace(list(expected) + ["QGetPins"], what)
