#!/usr/bin/python3
"""The real program in a real X server, driven by real X input events.

Each run starts an Xvfb display of its own, a private session bus with the accessibility bus
behind it, and a fresh zembra_dll_example per test on the simulated programmer library. Mouse
clicks and key presses go through XTEST (xdotool); the calls the program makes are read back
from the simulator's trace file and the label texts through the accessibility interface. The
scenarios the Wine suite runs too are in tests/support/desktop_scenarios.py; this file holds
the driver of this desk and what only the Qt program has.

The desktop's resolution is set as desktops set it, as Xft.dpi in the root window's resources
(120 dpi, the form's design resolution, unless a test sets another), and the program runs with
Qt's own defaults otherwise. There is no window manager, unless a test starts one (openbox) on
the display.

    window_e2e_test.py --program PATH --control-table JSON [--broken-library PATH]
                       [--faulting-library PATH] [--library-path DIR]
                       [--program-env NAME=VALUE ...] [--readme README.md]
                       [unittest arguments]

--library-path and --program-env apply to the program whenever it runs on the simulator beside
it: LD_LIBRARY_PATH is searched before the program's RUNPATH, so a folder holding another
libzembra.so (a tracing library that forwards to the simulator, say) is put between the program
and the simulator without touching either. The refusal tests run the program copied into
folders of their own and ignore both. ReadmeTest runs the blocks of --readme meant to be run, in
a copy of the source tree that the first of them builds.
"""

import argparse
import contextlib
import importlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "desk"))
from desktop_session import (WAIT_SECONDS, DesktopSession, TracedProgram, fail,  # noqa: E402
                             kill_sessions, run_tests, wait_until)
from control_table import ControlTable  # noqa: E402
from desktop_scenarios import (ENTER_KEYS, CloseScenarios, KeyboardScenarios,  # noqa: E402
                               LabelsScenarios, MouseScenarios, RefusalScenarios,
                               ScreenReaderScenarios)

# The window as the control table has it, read from the table the build writes (--control-table)
# before the tests run:
TABLE = None  # the whole table (ControlTable)
CAPTION = None  # the window's caption
WINDOW_PLACE = None  # left, top, width, height of the window with its frame
DESIGN_DPI = None  # the resolution at which the table's places hold unscaled
PANELS = {}  # each panel's left and top on the client area
BUTTONS = {}  # each button's parent ("" or a panel) and place relative to it
FIRST_CALLS = {}  # the one call each button makes on a window just started
BUTTON_CAPTIONS = {}  # each button's caption
TAB_ORDER = []  # the focus chain from the first control on; Tab after the last wraps


def read_control_table(path):
    """Sets the window's facts above from the control table written as JSON by the build."""
    global TABLE, CAPTION, WINDOW_PLACE, DESIGN_DPI, PANELS, BUTTONS, FIRST_CALLS
    global BUTTON_CAPTIONS, TAB_ORDER
    TABLE = ControlTable.read(path)

    def place(rect):
        return (rect["left"], rect["top"], rect["width"], rect["height"])

    window = TABLE.window
    CAPTION = window["caption"]
    WINDOW_PLACE = place(window["outer"])
    DESIGN_DPI = window["designDpi"]
    controls = TABLE.controls
    PANELS = {c["name"]: place(c["place"])[:2] for c in controls if c["kind"] == "panel"}
    BUTTONS = {c["name"]: (c["parent"], place(c["place"])) for c in controls
               if c["kind"] == "button"}
    FIRST_CALLS = {button: TABLE.first_call(button) for button in TABLE.buttons}
    BUTTON_CAPTIONS = {c["name"]: c["text"] for c in controls if c["kind"] == "button"}
    TAB_ORDER = TABLE.focus_chain
    if TAB_ORDER[0] != TABLE.first_focus:
        fail("the control table's first focus is not the first of its focus chain")

# Set from the command line before the tests run.
OPTIONS = argparse.Namespace(program=None, broken_library=None, faulting_library=None,
                             library_path=None, program_env=[], readme=None)


def guard_sessions(folder):
    """Reads session ids from standard input; when the driver that writes them goes away in any
    way, kills whatever is left in those sessions and removes the driver's folder. The driver
    cleans up itself when it can; this catches what a killed driver leaves, such as the
    accessibility bus the launcher began, which outlives the launcher."""
    # Out of the driver's tree, which is killed whole when a test run is timed out.
    if os.fork() != 0:
        os._exit(0)
    sessions = [int(line) for line in sys.stdin]
    kill_sessions(sessions, signal.SIGKILL)
    shutil.rmtree(folder, ignore_errors=True)


class Desk(DesktopSession):
    """An X display and a session bus with accessibility, private to this run."""

    def __init__(self, settle_keyboard=True):
        super().__init__()
        self.settle_keyboard = settle_keyboard  # False only to measure what settling prevents
        self.folder = tempfile.mkdtemp(prefix="zembra-e2e-")
        self.runtime = os.path.join(self.folder, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.bus = None
        self.window_manager = None
        self._x = None
        self._guardian = subprocess.Popen(
            [sys.executable, os.path.abspath(__file__), "--guard-sessions", self.folder],
            stdin=subprocess.PIPE, text=True, start_new_session=True)

    def start_process(self, argv, env, **options):
        """Starts the process in a session of its own, which the guardian then knows of."""
        options.setdefault("stdin", subprocess.DEVNULL)
        process = super().start_process(argv, env, **options)
        if self._guardian is not None:
            self._guardian.stdin.write(f"{process.pid}\n")
            self._guardian.stdin.flush()
        return process

    def start(self):
        try:
            self._start()
        except BaseException:
            self.stop()
            raise

    def _start(self):
        missing = [tool for tool in ("Xvfb", "xdotool", "dbus-daemon", "setpriv", "xrdb")
                   if not shutil.which(tool)]
        launcher = "/usr/libexec/at-spi-bus-launcher"
        if not os.access(launcher, os.X_OK):
            missing.append(launcher)
        if missing:
            fail("missing tools: " + ", ".join(missing) +
                 " (Debian packages xvfb xdotool dbus-daemon util-linux at-spi2-core"
                 " x11-xserver-utils)")

        with open(os.path.join(self.folder, "xvfb.log"), "w") as log:
            self.start_xvfb(["-screen", "0", "1280x1024x24"], self.env(), log,
                            settle_keyboard=self.settle_keyboard)
        self.set_resources(f"Xft.dpi: {DESIGN_DPI}\n")

        bus = self.start_process(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                 env=self.env(), stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL)
        self.bus = bus.stdout.readline().decode().strip()
        bus.stdout.close()
        if not self.bus:
            fail("the session bus did not start")
        self.start_process([launcher, "--launch-immediately"], env=self.env(),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        # This process reads the accessibility tree over the same bus.
        os.environ["DISPLAY"] = self.display
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.bus
        os.environ["XDG_RUNTIME_DIR"] = self.runtime

    def set_resources(self, text):
        """Replaces the root window's resources, which programs read as they start."""
        result = subprocess.run(["xrdb", "-nocpp", "-load", "-"], input=text, env=self.env(),
                                capture_output=True, text=True, timeout=WAIT_SECONDS)
        if result.returncode != 0:
            fail(f"xrdb failed: {result.stderr.strip()}")

    def start_window_manager(self):
        """Starts openbox on the display, with its default settings, and waits until it manages
        windows: it names itself on the root window once it has taken the screen over."""
        if not shutil.which("openbox"):
            fail("missing tool: openbox (Debian package openbox)")
        from Xlib import X
        x = self.x()
        root = x.screen().root
        check = x.intern_atom("_NET_SUPPORTING_WM_CHECK")
        root.delete_property(check)  # whatever an earlier one left
        x.sync()
        env = self.env()
        env["XDG_CONFIG_HOME"] = os.path.join(self.folder, "config")  # none of the caller's
        with open(os.path.join(self.folder, "openbox.log"), "a") as log:
            self.window_manager = self.start_process(["openbox", "--sm-disable"], env=env,
                                                     stdout=subprocess.DEVNULL, stderr=log)

        def managing():
            if self.window_manager.poll() is not None:
                fail(f"openbox exited with status {self.window_manager.returncode}")
            named = root.get_full_property(check, X.AnyPropertyType)
            return named is not None and len(named.value) > 0
        wait_until(managing, "openbox to manage the screen")

    def stop_window_manager(self):
        if self.window_manager is not None:
            self.stop_process(self.window_manager)
            self.window_manager = None

    def env(self):
        """The environment for anything on this desk: nothing of the caller's desktop."""
        env = {name: value for name, value in os.environ.items()
               if not name.startswith(("ZEMBRA_", "QT_", "DBUS_", "AT_SPI", "WAYLAND_"))
               and name not in ("DISPLAY", "XAUTHORITY", "LD_LIBRARY_PATH", "LD_PRELOAD")}
        env["XDG_RUNTIME_DIR"] = self.runtime
        if self.display:
            env["DISPLAY"] = self.display
        if self.bus:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus
        return env

    def x(self):
        """A connection to the display, for what xdotool cannot send or watch."""
        if self._x is None:
            from Xlib import display
            self._x = display.Display(self.display)
        return self._x

    def stop(self):
        if self._x is not None:
            try:
                self._x.close()
            except Exception:
                pass
            self._x = None
        self.stop_processes()
        if self._guardian is not None:
            self._guardian.stdin.close()
            self._guardian.wait()
            self._guardian = None
        shutil.rmtree(self.folder, ignore_errors=True)


DESK = None


def setUpModule():
    global DESK
    DESK = Desk()
    DESK.start()


def tearDownModule():
    global DESK
    if DESK is not None:
        DESK.stop()
        DESK = None


class RunningProgram(TracedProgram):
    """One start of the program on the simulator, with its trace."""

    def __init__(self, settings=None, program=None, library_path=None, program_env=(),
                 arguments=()):
        self.desk = DESK
        handle, self.trace_path = tempfile.mkstemp(prefix="trace-", suffix=".txt", dir=DESK.folder)
        os.close(handle)
        env = DESK.env()
        env.update(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   ZEMBRA_SIM_TRACE=self.trace_path)
        env.update(settings or {})
        if library_path:
            env["LD_LIBRARY_PATH"] = library_path
        for setting in program_env:
            name, _, value = setting.partition("=")
            env[name] = value
        handle, self.stderr_path = tempfile.mkstemp(prefix="stderr-", suffix=".txt",
                                                    dir=DESK.folder)
        with os.fdopen(handle, "w") as stderr:
            self.process = DESK.start_process([program or OPTIONS.program, *arguments], env=env,
                                              stdout=subprocess.DEVNULL, stderr=stderr)
        self.window = None

    @classmethod
    def on_simulator(cls, settings=None, arguments=()):
        """The program as built, on the simulator beside it (through the hook, if set)."""
        running = cls(settings, library_path=OPTIONS.library_path,
                      program_env=OPTIONS.program_env, arguments=arguments)
        running.wait_for_window()
        return running

    def wait_for_window(self):
        def window():
            self.check_alive()
            mine = [window for window in DESK.windows_named(CAPTION)
                    if DESK.xdotool("getwindowpid", str(window)).strip() == str(self.process.pid)]
            return mine and mine[0]
        self.window = wait_until(window, f'the window "{CAPTION}" mapped')
        # The places clicked are right once the window stands where it is put, in its frame
        # when a window manager frames it.
        last = []

        def placed():
            framed = DESK.window_manager is None or self.framed()
            last[:] = [self.outer_geometry()]
            return framed and last[0] == WINDOW_PLACE
        try:
            wait_until(placed, "the window at its place")
        except AssertionError:
            fail(f"the window's outer frame (left, top, width, height) is at {last[0]}, "
                 f"not {WINDOW_PLACE}")
        # The keyboard focus is given to the new window here, as a window manager gives it
        # (where there is none, nothing else would), and the pointer is put aside: keys reach
        # the window through the focus alone.
        DESK.xdotool("mousemove", "0", "0")
        DESK.xdotool("windowfocus", "--sync", str(self.window))

    def client_geometry(self):
        """Left, top, width and height of the window's client area on the screen."""
        x = DESK.x()
        window = x.create_resource_object("window", self.window)
        origin = x.screen().root.translate_coords(window, 0, 0)
        size = window.get_geometry()
        return (origin.x, origin.y, size.width, size.height)

    def framed(self):
        """Whether a window manager has put the window into a frame of its own."""
        x = DESK.x()
        window = x.create_resource_object("window", self.window)
        return window.query_tree().parent.id != x.screen().root.id

    def outer_geometry(self):
        """Left, top, width and height of the window with its frame: of its ancestor that is a
        child of the root window, borders included (the window itself when it has no frame)."""
        x = DESK.x()
        root = x.screen().root
        window = x.create_resource_object("window", self.window)
        while True:
            parent = window.query_tree().parent
            if parent.id == root.id:
                break
            window = parent
        size = window.get_geometry()
        border = 2 * size.border_width
        return (size.x, size.y, size.width + border, size.height + border)

    def accessible(self, description):
        """The program's control with the given accessible description (its name), as an
        assistive technology finds it on the accessibility bus."""
        from gi.repository import Atspi

        def application():
            self.check_alive()
            desktop = Atspi.get_desktop(0)
            desktop.clear_cache()
            for index in range(desktop.get_child_count()):
                child = desktop.get_child_at_index(index)
                try:
                    if child is not None and child.get_process_id() == self.process.pid:
                        return child
                except Exception:
                    continue  # an application that has gone away meanwhile
            return None

        def find(accessible):
            if accessible.get_description() == description:
                return accessible
            for index in range(accessible.get_child_count()):
                found = find(accessible.get_child_at_index(index))
                if found is not None:
                    return found
            return None

        app = wait_until(application, "the program on the accessibility bus")
        return wait_until(lambda: find(app), f"an accessible with the description {description}")

    def control_place(self, name):
        """Left, top, width and height of the named control on the client area, as the
        accessibility bus reports it."""
        from gi.repository import Atspi
        extents = self.accessible(name).get_extents(Atspi.CoordType.SCREEN)
        client_left, client_top = self.client_geometry()[:2]
        return (extents.x - client_left, extents.y - client_top, extents.width, extents.height)

    def point(self, button, across=0.5):
        """The screen point halfway down the button, at the given fraction of its width."""
        parent, (left, top, width, height) = BUTTONS[button]
        panel_left, panel_top = PANELS.get(parent, (0, 0))
        client_left, client_top = self.client_geometry()[:2]
        return (client_left + panel_left + left + int(width * across),
                client_top + panel_top + top + height // 2)

    def click(self, button, across=0.5):
        """Clicks the button halfway down, at the given fraction of its width (the middle)."""
        x, y = self.point(button, across)
        # No --sync: it waits for the pointer to move, forever when it is there already.
        DESK.xdotool("mousemove", str(x), str(y), "click", "1")

    def tab_to(self, control, start="Button1"):
        """Tabs from start (the first focus unless given) on to the control."""
        steps = (TAB_ORDER.index(control) - TAB_ORDER.index(start)) % len(TAB_ORDER)
        self.key(*["Tab"] * steps)

    def expect_focus(self, name, what):
        """Waits until the accessibility bus tells the named control has the focus, or a part of
        it (a combo box's field)."""
        from gi.repository import Atspi
        accessible = self.accessible(name)

        def has_focus(part):
            part.clear_cache()
            return part.get_state_set().contains(Atspi.StateType.FOCUSED)

        def focused():
            return has_focus(accessible) or any(
                has_focus(accessible.get_child_at_index(index))
                for index in range(accessible.get_child_count()))
        try:
            wait_until(focused, what)
        except AssertionError:
            fail(f"{what}: {name} has not the focus")

    def label_text(self, name):
        """The label's text as an assistive technology reads it: its accessible name."""
        label = self.accessible(name)
        label.clear_cache()
        return label.get_name()

    def field_text(self, name):
        """The text of the named field (the spin edit) as the accessibility bus has it."""
        return self.text_and_selection(self.accessible(name))[0]

    @staticmethod
    def text_and_selection(field):
        """The text of an accessible field and the part of it selected (start and end), or
        None when nothing is."""
        from gi.repository import Atspi
        field.clear_cache()
        shown = Atspi.Text.get_text(field, 0, Atspi.Text.get_character_count(field))
        if Atspi.Text.get_n_selections(field) == 0:
            return shown, None
        selected = Atspi.Text.get_selection(field, 0)
        return shown, (selected.start_offset, selected.end_offset)

    def expect_combo_box(self, combo, text, index, what, completed=None):
        """Waits until the combo box's field shows text with the part completed, if any,
        selected. Its selection index is not on the accessibility bus; the call made later shows
        it."""
        field = self.accessible(combo).get_child_at_index(1)
        last = []

        def shown():
            last[:] = [self.text_and_selection(field)]
            return last[0][0] == text and (completed is None or last[0][1] == completed)
        try:
            wait_until(shown, what)
        except AssertionError:
            fail(f"{what}: {combo} expected {text!r} with {completed} selected, shows "
                 f"{last[0][0]!r} with {last[0][1]} selected")

    def screen_reader_names(self, controls):
        """Each control's accessible name, by control name."""
        return {name: self.accessible(name).get_name() for name in controls}

    def request_close(self):
        """A close request as a window manager sends it."""
        self.close_by_window_manager()

    def close_by_window_manager(self):
        """Asks the window to close as a window manager does: WM_DELETE_WINDOW."""
        from Xlib import X, protocol
        x = DESK.x()
        window = x.create_resource_object("window", self.window)
        protocols = x.intern_atom("WM_PROTOCOLS")
        delete = x.intern_atom("WM_DELETE_WINDOW")
        offered = window.get_wm_protocols() or []
        if delete not in offered:
            fail(f"the window does not take WM_DELETE_WINDOW (its WM_PROTOCOLS: {offered})")
        message = protocol.event.ClientMessage(window=window, client_type=protocols,
                                               data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(message, event_mask=X.NoEventMask)
        x.flush()

    def wait_for_exit(self):
        try:
            return self.process.wait(timeout=WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            fail(f"the program did not exit within {WAIT_SECONDS:g} s")

    def stop(self):
        DESK.stop_process(self.process)


class ProgramTestCase(unittest.TestCase):
    @property
    def table(self):
        return TABLE

    def start(self, settings=None, arguments=()):
        running = RunningProgram.on_simulator(settings, arguments)
        self.addCleanup(running.stop)
        return running

    @contextlib.contextmanager
    def started(self, settings=None):
        """The same for one case of a table: stopped at the end of the case, failed or not."""
        running = RunningProgram(settings, library_path=OPTIONS.library_path,
                                 program_env=OPTIONS.program_env)
        try:
            running.wait_for_window()
            yield running
        finally:
            running.stop()


class MouseTest(ProgramTestCase, MouseScenarios):
    pass


class KeyboardTest(ProgramTestCase, KeyboardScenarios):
    pass


class LabelsTest(ProgramTestCase, LabelsScenarios):
    """The readouts as an assistive technology reads them: each label's accessible name."""


class AccessibilityTest(ProgramTestCase, ScreenReaderScenarios):
    """The controls as a screen reader or a test robot (Orca, dogtail) names and operates them
    over the accessibility bus: each way goes through the rules the keyboard goes through, and
    the calls then made show what the commands read."""

    def wait_for_text(self, accessible, expected, what):
        """Waits until the text of accessible (a field) is expected."""
        last = []

        def shown():
            accessible.clear_cache()
            text = accessible.get_text_iface()
            last[:] = [text.get_text(0, text.get_character_count())]
            return last[0] == expected
        try:
            wait_until(shown, what)
        except AssertionError:
            fail(f"{what}: expected {expected!r}, the field shows {last[0]!r}")

    def action(self, accessible, name):
        actions = accessible.get_action_iface()
        names = [actions.get_action_name(i) for i in range(actions.get_n_actions())]
        self.assertIn(name, names, "the actions offered")
        self.assertTrue(actions.do_action(names.index(name)), f"the action {name}")

    def test_spin_edit_value_set_as_the_keyboard_sets_it(self):
        running = self.start()
        spin = running.accessible("SpinEdit1")
        value = spin.get_value_iface()
        self.assertEqual((value.get_current_value(), value.get_minimum_value(),
                          value.get_maximum_value()), (0, 0, 255), "value, minimum, maximum")
        # Each value brought into range, shown in the field and passed by QShiftByte.
        # Numbers beyond a 32-bit integer too, which the bus carries as a double.
        cases = [(7, "7"), (300, "255"), (-4, "0"), (2 ** 31, "255"), (-2 ** 31 - 1, "0"),
                 (254, "254")]
        expected = []
        for number, text in cases:
            self.assertTrue(value.set_current_value(number), f"setting {number}")
            self.wait_for_text(spin, text, f"the field after setting {number}")
            running.click("Button9")
            expected.append(f"QShiftByte {text} 1")
            running.expect_trace(expected, f"QShiftByte after setting {number}")
        # Stepping as the arrows step: by one, into range.
        for step, text in [("Increase", "255"), ("Increase", "255"), ("Decrease", "254")]:
            self.action(spin, step)
            self.wait_for_text(spin, text, f"the field after {step}")
        running.click("Button9")
        running.expect_trace_ends(expected + ["QShiftByte 254 1"], "QShiftByte after stepping")

    def test_combo_box_item_selected_from_its_list(self):
        running = self.start()
        combo = running.accessible("ComboBox1")
        items = combo.get_child_at_index(0)
        field = combo.get_child_at_index(1)
        expected = []
        # The item selected is shown and sent; selecting the selected one again keeps it.
        for row, text, word in [(1, "D - Low", 86), (1, "D - Low", 86), (2, "D - High", 87),
                                (0, "D - HiZ", 85)]:
            self.action(items.get_child_at_index(row), "Toggle")
            self.wait_for_text(field, text, f"the field after selecting {text}")
            running.click("Button7")
            expected.append(f"QSetPins {word}")
            running.expect_trace(expected, f"QSetPins after selecting {text}")

    def test_combo_box_item_selected_after_the_list_was_closed_unpicked(self):
        # Moved to "D - High" in the open list, which is then closed with Escape: the list shows
        # the selected item again, and "D - High" selected from outside is picked.
        running = self.start()
        items = running.accessible("ComboBox1").get_child_at_index(0)
        field = running.accessible("ComboBox1").get_child_at_index(1)
        running.key(*["Tab"] * TAB_ORDER.index("ComboBox1"), "alt+Down", "Down", "Down", "Escape")
        # The click reaches QGetPins only once the list is closed.
        running.expect_trace_ends([], "with the list closed")
        self.action(items.get_child_at_index(2), "Toggle")
        self.wait_for_text(field, "D - High", "the field")
        running.click("Button7")
        running.expect_trace(["QGetPins", "QSetPins 87"], "QSetPins after the selection")

    def test_combo_box_text_set_is_completed_as_typed(self):
        running = self.start()
        cases = [
            ("ComboBox1", "D - Low", "D - Low", 86),
            ("ComboBox1", "d - hi", "d - hiZ", 85),    # completed, the part set as it was set
            ("ComboBox1", "x", "x", 84),               # no item: field 0
            ("ComboBox1", "", "", 84),
            # With ComboBox1's field still empty:
            ("ComboBox4", "L - H", "L - HiZ", 84),     # the first item that begins so
            ("ComboBox4", "l - high", "l - high", 212),
        ]
        expected = []
        for combo, text, shown, word in cases:
            with self.subTest(combo=combo, text=text):
                field = running.accessible(combo).get_child_at_index(1)
                self.assertTrue(field.get_editable_text_iface().set_text_contents(text))
                self.wait_for_text(field, shown, f"{combo}'s field after setting {text!r}")
                running.click("Button7")
                expected.append(f"QSetPins {word}")
                running.expect_trace(expected, f"QSetPins after setting {text!r} in {combo}")


class CloseTest(ProgramTestCase, CloseScenarios):
    def test_close_request_right_after_a_click(self):
        running = self.start()
        running.click("Button1")
        running.close_by_window_manager()
        status = running.wait_for_exit()
        self.assertEqual(status, 0, f"exit status; standard error:\n{running.stderr()}")
        self.assertEqual(running.trace(), ["QOpenZembra -1"], "calls made")

    def test_window_destroyed_by_another_client(self):
        # xdotool windowclose destroys the window rather than asking it to close.
        running = self.start()
        running.click("Button1")
        DESK.xdotool("windowclose", str(running.window))
        status = running.wait_for_exit()
        self.assertEqual(status, 0, f"exit status; standard error:\n{running.stderr()}")
        self.assertEqual(running.trace(), ["QOpenZembra -1"], "calls made")


class TitleTest(unittest.TestCase):
    """The program's title, from its file name, on its stop box and as its windows' class."""

    def window_names(self, window):
        """The window's title (_NET_WM_NAME, WM_NAME) and its class (WM_CLASS, None without)."""
        x = DESK.x()
        resource = x.create_resource_object("window", window)
        net_name = resource.get_full_property(x.intern_atom("_NET_WM_NAME"), 0)
        return ((net_name.value.decode() if net_name else None), resource.get_wm_name(),
                resource.get_wm_class())

    def test_title_from_the_file_name(self):
        if not OPTIONS.faulting_library:
            self.skipTest("no --faulting-library given")
        # Everything from the first "." goes, and every character after the first is in lower
        # case; the file name of a hidden file leaves nothing.
        cases = [(".hidden", ""), ("TEST.bin", "Test"),
                 ("zembra_dll_example", "zembra_dll_example")]
        for file_name, title in cases:
            with self.subTest(file_name=file_name):
                folder = tempfile.mkdtemp(prefix="title-", dir=DESK.folder)
                program = os.path.join(folder, file_name)
                shutil.copy2(OPTIONS.program, program)
                shutil.copy2(OPTIONS.faulting_library, os.path.join(folder, "libzembra.so"))
                running = RunningProgram(settings={"ZEMBRA_MISBEHAVE": "QGetPins=bad-read"},
                                         program=program)
                self.addCleanup(running.stop)
                running.wait_for_window()
                # Qt 5 writes no class where the title is empty.
                classes = [(title, title)] + ([None] if not title else [])
                self.assertIn(self.window_names(running.window)[2], classes,
                              "the main window's class")
                running.click("Button8")  # QGetPins faults: the stop box

                def box():
                    running.check_alive()
                    shown = [int(line) for line in DESK.xdotool(
                        "search", "--onlyvisible", "--pid", str(running.process.pid)).split()]
                    return [window for window in shown if window != running.window]
                boxes = wait_until(box, "the stop box")
                net_name, name, window_class = self.window_names(boxes[0])
                self.assertEqual((net_name, name), (title, title), "the stop box's title")
                self.assertIn(window_class, classes, "the stop box's class")
                running.stop()


class LibraryStateTest(unittest.TestCase):
    """A library that leaves the processor's floating-point settings or direction flag changed:
    the window goes on drawing and calling as if it had not."""

    def test_window_goes_on_after_the_library_changed_the_processor_state(self):
        if not OPTIONS.faulting_library:
            self.skipTest("no --faulting-library given")
        folder = tempfile.mkdtemp(prefix="state-", dir=DESK.folder)
        program = os.path.join(folder, "zembra_dll_example")
        shutil.copy2(OPTIONS.program, program)
        shutil.copy2(OPTIONS.faulting_library, os.path.join(folder, "libzembra.so"))
        settings = {"ZEMBRA_MISBEHAVE": ",".join([
            "QSetPins=trap-all", "QShiftByte=x87-unmasked", "QCheckGoButton=mxcsr-unmasked",
            "QCloseZembra=direction-flag"])}
        running = RunningProgram(settings=settings, program=program)
        self.addCleanup(running.stop)
        running.wait_for_window()
        label = running.accessible("Label1")
        # Each click draws the button pressed and released again, after the call.
        for button in ("Button7", "Button9", "Button11", "Button2", "Button5"):
            running.click(button)

        def shown():
            running.check_alive()
            label.clear_cache()
            return label.get_name() == "Returned value: 002A"
        wait_until(shown, "Label1 after AGet, which this library answers with 42")
        running.check_alive()
        running.stop()


class DesktopTest(ProgramTestCase):
    """The program on a desktop: a window manager that frames its windows, and the desktop's
    resolution set as desktops set it."""

    @classmethod
    def setUpClass(cls):
        DESK.start_window_manager()

    @classmethod
    def tearDownClass(cls):
        DESK.stop_window_manager()

    def test_outer_frame_at_its_place(self):
        running = self.start()  # its frame at WINDOW_PLACE
        client = running.client_geometry()
        self.assertLess(client[2:], WINDOW_PLACE[2:], "the client area, inside a frame")
        running.click("Button1")
        running.expect_trace_ends(["QOpenZembra -1"], "a click on QOpenZembra in the frame")

    def test_close_key_right_after_a_click(self):
        # The window manager's close key acts on the window just clicked, which has the focus.
        # It is the first key sent since openbox started, which a change of key map could lose
        # (see Desk._start).
        running = self.start()
        running.click("Button1")
        DESK.xdotool("key", "alt+F4")
        self.assertEqual(running.wait_for_exit(), 0, f"exit status; {running.stderr()}")
        self.assertEqual(running.trace(), ["QOpenZembra -1"], "calls made")

    def test_keys_leave_the_key_map_of_a_new_desk(self):
        # openbox drops and takes again all its key bindings whenever the server says the key
        # map changed; a close key sent in that moment went to the window, and the program ran
        # on (about 1 start in 50, the close key being the first key on its display). No key
        # sent on a new desk may change the map, the first one included.
        from Xlib import X
        environment = dict(os.environ)  # a desk's start points this process at it
        self.addCleanup(lambda: (os.environ.clear(), os.environ.update(environment)))
        desk = Desk()
        self.addCleanup(desk.stop)
        desk.start()
        x = desk.x()
        root = x.screen().root
        window = root.create_window(0, 0, 10, 10, 0, X.CopyFromParent,
                                    event_mask=X.KeyPressMask | X.StructureNotifyMask)
        window.map()
        seen = []

        def event(kind):
            while x.pending_events():
                seen.append(x.next_event())
            return any(event.type == kind for event in seen)
        wait_until(lambda: event(X.MapNotify), "a window of the test's mapped")
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        x.sync()
        # The server tells of a change of map before it delivers the key that caused it.
        desk.xdotool("key", "a")
        wait_until(lambda: event(X.KeyPress), "the key at the test's window")
        self.assertEqual([event for event in seen if event.type == X.MappingNotify], [],
                         "key map changes told on the first key of a new desk")

    def test_moves_and_resizes_after_the_start_stand(self):
        # Asked of the window manager as a person's drag asks it; the program is seen to have
        # handled them once a click after them has reached it.
        running = self.start()
        DESK.xdotool("windowsize", str(running.window), "500", "400")
        wait_until(lambda: running.client_geometry()[2:] == (500, 400), "the window resized")
        DESK.xdotool("windowmove", str(running.window), "100", "120")

        def moved_frame():
            outer = running.outer_geometry()
            return outer[:2] != WINDOW_PLACE[:2] and outer
        moved = wait_until(moved_frame, "the window moved")
        running.expect_trace_ends([], "a click after the move")
        self.assertEqual(running.outer_geometry(), moved, "the window's frame after the move")
        self.assertEqual(running.client_geometry()[2:], (500, 400), "the client area's size")

    def test_desktop_resolution(self):
        # The window's frame stays at its place at every resolution, and Qt's scale variables
        # change nothing; the font follows the resolution and the controls the height of its
        # "0": 13, 16 and 20 pixels at 96, 120 and 144 dpi, against 16 at design.
        at_96 = {"Button1": (16, 36, 89, 24), "Button12": (344, 76, 118, 25)}
        at_120 = {"Button1": (20, 44, 109, 30), "Button12": (423, 93, 146, 31)}
        at_144 = {"Button1": (25, 55, 136, 38), "Button12": (529, 116, 182, 39)}
        cases = [
            (96, {}, at_96),
            (120, {}, at_120),
            (144, {}, at_144),
            (120, {"QT_SCALE_FACTOR": "2"}, at_120),
            (96, {"QT_ENABLE_HIGHDPI_SCALING": "1", "QT_SCREEN_SCALE_FACTORS": "1.5"}, at_96),
            (144, {"QT_AUTO_SCREEN_SCALE_FACTOR": "1", "QT_USE_PHYSICAL_DPI": "1"}, at_144),
        ]
        self.addCleanup(DESK.set_resources, f"Xft.dpi: {DESIGN_DPI}\n")
        for dpi, settings, places in cases:
            with self.subTest(dpi=dpi, settings=settings):
                DESK.set_resources(f"Xft.dpi: {dpi}\n")
                running = self.start(settings)
                for name, place in places.items():
                    self.assertEqual(running.control_place(name), place, f"{name}'s place")
                running.stop()


class CommandLineTest(ProgramTestCase):
    def test_arguments_change_nothing(self):
        # Each would, if taken, change the caption, the place, the layout's direction or the
        # display; the window must come up as always, with Button1 where it belongs, from its
        # left end to its right.
        cases = [
            ["-reverse"],
            ["-qwindowtitle", "Another caption"],
            ["-qwindowgeometry", "300x200+10+10"],
            ["-geometry", "300x200+10+10"],
            ["-platform", "offscreen"],
            ["-display", ":999"],
            ["--", "QOpenZembra", "-x"],
        ]
        for arguments in cases:
            with self.subTest(arguments=arguments):
                running = self.start(arguments=arguments)
                running.click("Button1", across=0.05)
                running.click("Button1", across=0.95)
                running.expect_trace_ends(["QOpenZembra -1"] * 2, f"started with {arguments}")
                running.stop()


class RefusalTest(unittest.TestCase, RefusalScenarios):
    library_file_name = "libzembra.so"
    cut_short_line = r"/libzembra\.so: it is cut short: 4000 bytes, its segments need \d+$"

    def refused_line(self, broken=False, cut_short=None):
        """The program copied into a folder of its own, without a library beside it, with the
        one that lacks QGetPins or with the first cut_short bytes of the simulator: no window
        made on the display, no call, a status that is not 0 (kept as refused_status), and one
        line on standard error, which is given."""
        library = None
        if broken:
            if not OPTIONS.broken_library:
                self.skipTest("no --broken-library given")
            library = OPTIONS.broken_library
        if cut_short:
            simulator = os.path.join(os.path.dirname(OPTIONS.program), "libzembra.so")
            library = os.path.join(tempfile.mkdtemp(prefix="cut-", dir=DESK.folder),
                                   "libzembra.so")
            with open(simulator, "rb") as whole, open(library, "wb") as part:
                part.write(whole.read(cut_short))
        folder = tempfile.mkdtemp(prefix="refusal-", dir=DESK.folder)
        program = os.path.join(folder, os.path.basename(OPTIONS.program))
        shutil.copy2(OPTIONS.program, program)
        if library:
            shutil.copy2(library, os.path.join(folder, "libzembra.so"))

        # Every top-level window made or mapped on the display shows on the root window.
        from Xlib import X
        x = DESK.x()
        root = x.screen().root
        root.change_attributes(event_mask=X.SubstructureNotifyMask)
        x.sync()
        try:
            running = RunningProgram(program=program)
            self.addCleanup(running.stop)
            status = running.wait_for_exit()
            x.sync()
            seen = []
            while x.pending_events():
                event = x.next_event()
                if event.type in (X.CreateNotify, X.MapNotify):
                    seen.append(event)
        finally:
            root.change_attributes(event_mask=X.NoEventMask)
            x.sync()
        self.assertEqual(seen, [], "windows were made on the display")
        self.assertEqual(running.trace(), [], "calls were made")
        self.assertNotEqual(status, 0)
        self.refused_status = status
        stderr = running.stderr()
        lines = stderr.splitlines()
        self.assertEqual(len(lines), 1, f"one line on standard error, got:\n{stderr}")
        return lines[0]


# README.md: the fenced block after a line "<!-- run -->" is run; the one after "<!-- output -->"
# is what the run block before it prints. What the text asks of a window a block opens, in the
# prose after it: "click A, B and C ... "the text a label then shows"".
README_CLICK = re.compile(r'\b[Cc]lick ((?:Q|A)[A-Za-z_]+(?:(?:, | and )(?:Q|A)[A-Za-z_]+)*)'
                          r'[^"]*"([^"]*)"')


def read_readme_blocks(text):
    """The run blocks of README.md in order, each a dict: its text (command), the output shown
    after it (a list of lines, or None) and the clicks asked for in the prose up to the next
    marked block (pairs of a list of button captions and the label text that follows)."""
    blocks = []
    lines = iter(text.split("\n"))
    prose = []
    for line in lines:
        marker = re.fullmatch(r"<!-- (run|output) -->", line.strip())
        if not marker:
            prose.append(line)
            continue
        if blocks:
            blocks[-1]["prose"] += "\n".join(prose)
        prose = []
        if not next(lines, "").startswith("```"):
            fail(f"README.md: no fenced block after {line.strip()}")
        body = []
        for line in lines:
            if line.startswith("```"):
                break
            body.append(line)
        if marker.group(1) == "run":
            blocks.append({"command": "\n".join(body), "output": None, "prose": ""})
        elif blocks:
            blocks[-1]["output"] = body
    if blocks:
        blocks[-1]["prose"] += "\n".join(prose)
    for block in blocks:
        prose = " ".join(block.pop("prose").split())
        block["clicks"] = [(re.split(r", | and ", names), expected)
                           for names, expected in README_CLICK.findall(prose)]
    return blocks


def untimed(lines):
    """Lines of a trace with the times left out, which differ from run to run."""
    return [re.sub(r" \d+us$", " <time>", line.rstrip()) for line in lines if line.strip()]


class _StartedBy:
    """The process of a program that a block's shell started: its id, alive while the shell."""

    def __init__(self, pid, shell):
        self.pid = pid
        self._shell = shell
        self.returncode = None

    def poll(self):
        self.returncode = self._shell.poll()
        return self.returncode


class ReadmeProgram(RunningProgram):
    """The program that a block of README.md started, found by its window."""

    def __init__(self, shell, stderr_path):
        self.desk = DESK
        self.stderr_path = stderr_path
        self.process = shell
        self.window = None

    def wait_for_window(self, seconds):
        def window():
            self.check_alive()
            found = DESK.windows_named(CAPTION)
            return found and found[0]
        self.window = wait_until(window, f'the window "{CAPTION}" mapped', seconds=seconds)
        pid = int(DESK.xdotool("getwindowpid", str(self.window)))
        self.process = _StartedBy(pid, self.process)
        wait_until(lambda: self.outer_geometry() == WINDOW_PLACE, "the window at its place")
        DESK.xdotool("mousemove", "0", "0")


class ReadmeTest(unittest.TestCase):
    """Every block of README.md marked to be run, run as it stands with bash, in order, in a
    copy of the source tree: a window a block opens clicked as the text after it says and the
    label texts it promises read, then closed; each output it shows compared (times aside)."""

    # The first block builds the copy (./dev run) before its window shows.
    FIRST_WINDOW_SECONDS = 1200
    WINDOW_SECONDS = 60

    def setUp(self):
        if not OPTIONS.readme:
            self.skipTest("no --readme given")

    def test_every_run_block_works_as_written(self):
        with open(OPTIONS.readme) as readme:
            blocks = read_readme_blocks(readme.read())
        self.assertTrue(any(block["clicks"] for block in blocks), "no clicks found in README.md")
        source = os.path.dirname(os.path.abspath(OPTIONS.readme))
        copy = os.path.join(DESK.folder, "copy")
        shutil.copytree(source, copy, symlinks=True, ignore=lambda folder, names: [
            name for name in names if folder == source and
            (name.startswith("build") or name == ".git") or name == "__pycache__"])
        env = DESK.env()
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        for number, block in enumerate(blocks):
            with self.subTest(block=block["command"]):
                self.run_block(number, block, copy, env)

    def run_block(self, number, block, copy, env):
        stdout_path = os.path.join(DESK.folder, f"block{number}.out")
        stderr_path = os.path.join(DESK.folder, f"block{number}.err")
        with open(stdout_path, "w") as stdout, open(stderr_path, "w") as stderr:
            shell = DESK.start_process(["bash", "-e", "-c", block["command"]], env=env, cwd=copy,
                                       stdout=stdout, stderr=stderr)
        self.addCleanup(DESK.stop_process, shell)

        def printed():
            with open(stderr_path, errors="replace") as stderr:
                return stderr.read()[-4000:]

        if block["clicks"]:
            program = ReadmeProgram(shell, stderr_path)
            program.wait_for_window(self.FIRST_WINDOW_SECONDS if number == 0 else
                                    self.WINDOW_SECONDS)
            labels = [program.accessible(name) for name in ("Label1", "Label3")]
            for captions, expected in block["clicks"]:
                for caption in captions:
                    buttons = [name for name, control in BUTTON_CAPTIONS.items() if control == caption]
                    self.assertTrue(buttons, f"README.md asks for a click on {caption}")
                    program.click(buttons[0])
                names = []

                def shows():
                    for label in labels:
                        label.clear_cache()
                    names[:] = [label.get_name() for label in labels]
                    return expected in names
                try:
                    wait_until(shows, f'"{expected}"')
                except AssertionError:
                    fail(f'after clicks on {captions} the labels show {names}, not "{expected}"')
            program.close_by_window_manager()
        try:
            status = shell.wait(timeout=self.FIRST_WINDOW_SECONDS if number == 0 else
                                self.WINDOW_SECONDS)
        except subprocess.TimeoutExpired:
            fail("the block did not finish; its standard error:\n" + printed())
        self.assertEqual(status, 0, "the block failed; its standard error:\n" + printed())
        if block["output"] is not None:
            with open(stdout_path) as stdout:
                self.assertEqual(untimed(stdout.read().split("\n")), untimed(block["output"]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0], add_help=False)
    parser.add_argument("--program", required=True, help="the built zembra_dll_example")
    parser.add_argument("--control-table", required=True,
                        help="the control table as JSON, written by the build")
    parser.add_argument("--broken-library", help="a libzembra.so that lacks QGetPins")
    parser.add_argument("--faulting-library", help="the misbehaving libzembra.so, whose QGetPins is made to fault")
    parser.add_argument("--library-path", help="LD_LIBRARY_PATH for the program on the simulator")
    parser.add_argument("--program-env", action="append", default=[], metavar="NAME=VALUE",
                        help="more environment for the program on the simulator")
    parser.add_argument("--readme", help="README.md, whose run blocks ReadmeTest runs")
    options, rest = parser.parse_known_args()
    OPTIONS.__dict__.update(vars(options))
    read_control_table(options.control_table)
    # The display, the buses and the program go at the end, on a stop request too.
    run_tests(__name__, rest, tearDownModule)


if __name__ == "__main__":
    if sys.argv[1:2] == ["--guard-sessions"]:
        sys.exit(guard_sessions(sys.argv[2]))
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        # Loaded now, before unittest turns on the warnings its loading gives.
        importlib.import_module("gi.repository.Atspi")
    except (ImportError, ValueError) as error:
        sys.exit(f"{error}: the accessibility tests need python3-gi and gir1.2-atspi-2.0")
    main()
