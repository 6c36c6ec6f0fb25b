#!/usr/bin/python3
"""The Windows program under Wine, in an X server of its own, driven by real X input events.

Each run starts its own Xvfb display, Wine prefix and Wine server (wine_desk.py). The program is
copied into a folder beside the simulator's zembra.dll and started afresh for each case, with
the simulator's trace in a file of the run. Clicks and keys go through XTEST (xdotool); the calls
are read back from the trace, and the controls (texts, places, fonts, focus, message boxes) by
control_reader.exe under the same Wine server. The control table, with the focus chain, each
button's first call and the readout cases (both written out by hand), is written under Wine by
the test support's table writer. The scenarios the Linux suite runs too are in
tests/support/desktop_scenarios.py; this file holds the driver of this desk and what only the
Windows program has.

    wine_window_test.py --reader EXE --work-folder DIR --prefix-template DIR
                        [--program EXE --simulator DLL --table-writer EXE]
                        [--broken-library DLL] [--tracer DLL] [--faulting-library DLL]
                        [--cdecl-library DLL] [--decorated-library DLL] [--msvc-library DLL]
                        [--package ZIP] [--without-bitmap-fonts]
                        [--bare-window EXE] [unittest arguments]
"""

import argparse
import contextlib
import functools
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "desk"))
from control_table import ControlTable  # noqa: E402
from desktop_scenarios import (CloseScenarios, KeyboardScenarios, LabelsScenarios,  # noqa: E402
                               MouseScenarios, RefusalScenarios, ScreenReaderScenarios,
                               click_each_button, empty_spin_edit)
from desktop_session import TracedProgram, run_tests  # noqa: E402
from wine_desk import (DPI, WAIT_SECONDS, WINE_CRASH, WineCrashed, WineDesk,  # noqa: E402
                       fail, wait_until, windows_path)

CAPTION = "ZEMBRA dll example"

OPTIONS = argparse.Namespace()
DESK = None
TABLE = None


def read_control_table():
    """Runs the control table writer under Wine and reads what it wrote."""
    path = os.path.join(DESK.folder, "control_table.json")
    with open(path + ".stderr", "w+") as errors:
        writer = DESK.start_wine([OPTIONS.table_writer, windows_path(path)],
                                 stdout=subprocess.DEVNULL, stderr=errors)
        writer.wait(timeout=60)
        if writer.returncode not in (0, WINE_CRASH) or not os.path.exists(path):
            errors.seek(0)
            fail(f"the control table writer failed ({writer.returncode}): {errors.read()}")
    return ControlTable.read(path)


def setUpModule():
    global DESK, TABLE
    DESK = WineDesk(OPTIONS.work_folder, OPTIONS.prefix_template,
                    bitmap_fonts=not OPTIONS.without_bitmap_fonts)
    DESK.start(OPTIONS.reader)
    if OPTIONS.table_writer:
        TABLE = read_control_table()


def tearDownModule():
    global DESK
    if DESK is not None:
        DESK.stop()
        DESK = None


def program_title(program):
    """What titles the program's error boxes: its file name up to the first ".", every
    character after the first in lower case."""
    name = os.path.basename(program).split(".")[0]
    return name[:1] + name[1:].lower()


def install(name, library=None, program=None, file_name=None):
    """A folder of the run holding the program (named file_name if given) and, if given,
    library as its zembra.dll."""
    folder = os.path.join(DESK.folder, name)
    path = os.path.join(folder, file_name or os.path.basename(program or OPTIONS.program))
    if not os.path.isdir(folder):
        os.makedirs(folder)
        shutil.copy2(program or OPTIONS.program, path)
        if library:
            shutil.copy2(library, os.path.join(folder, "zembra.dll"))
    return path


def rerun_if_wine_crashed(case):
    """Runs a case that waits for the program's exit once more if Wine itself crashed then."""
    @functools.wraps(case)
    def run(*arguments, **keywords):
        try:
            return case(*arguments, **keywords)
        except WineCrashed as crash:
            print(f"\n{crash}; running the case once more", file=sys.stderr)
            return case(*arguments, **keywords)
    return run


class RunningProgram(TracedProgram):
    """One start of the program, with the simulator's trace and its standard error."""

    def __init__(self, program, settings=None, cwd=None, launcher=()):
        """launcher: what starts the program, before its path (Wine's start, say)."""
        self.desk = DESK
        handle, self.trace_path = tempfile.mkstemp(prefix="trace-", suffix=".txt", dir=DESK.folder)
        os.close(handle)
        environment = {"ZEMBRA_SIM_TRACE": windows_path(self.trace_path)}
        environment.update(settings or {})
        handle, self.stderr_path = tempfile.mkstemp(prefix="stderr-", suffix=".txt",
                                                    dir=DESK.folder)
        with os.fdopen(handle, "w") as stderr:
            self.process = DESK.start_wine([*launcher, program], environment, cwd=cwd,
                                           stdout=subprocess.DEVNULL, stderr=stderr)
        self.window = None
        self.names = {}  # window handle -> control name

    def shown_window(self):
        """The window's readout, once it is shown."""
        def shown():
            self.check_alive()
            window = DESK.reader.window()
            return window if window and window["visible"] else None
        return wait_until(shown, f'the window "{CAPTION}" shown')

    def wait_for_window(self):
        self.window = self.shown_window()
        self.names = self.name_controls(DESK.reader.controls())

    @staticmethod
    def name_controls(records):
        """Each control's table name: its id is its index in the table. A combo box's field is
        named after the combo box, and the spin edit's arrows after the spin edit."""
        by_handle = {record["hwnd"]: record for record in records}
        names = {}
        for record in records:
            parent = by_handle.get(record["parent"])
            if parent is not None and parent["class"] == "ComboBox":
                names[record["hwnd"]] = TABLE.controls[parent["id"]]["name"] + ".field"
            elif record["class"] == "msctls_updown32":
                names[record["hwnd"]] = TABLE.controls[record["id"]]["name"] + ".arrows"
            elif 0 <= record["id"] < len(TABLE.controls):
                names[record["hwnd"]] = TABLE.controls[record["id"]]["name"]
        return names

    def controls(self):
        """The controls as they are now, by name."""
        return {self.names[record["hwnd"]]: record for record in DESK.reader.controls()
                if record["hwnd"] in self.names}

    def control(self, name):
        found = self.controls()
        if name not in found:
            fail(f"no control {name} in the window")
        return found[name]

    def fonts(self):
        """Each control's font by name, as the program itself has it: face and cell height."""
        return {self.names[hwnd]: record for hwnd, record in DESK.reader.fonts().items()
                if hwnd in self.names}

    def focused(self):
        """The name of the control with the focus; a combo box's field counts as the box."""
        name = self.names.get(DESK.reader.focus(), "(none of the controls)")
        return name[:-len(".field")] if name.endswith(".field") else name

    def expect_control(self, name, what, **expected):
        """Waits until the control's readout holds the expected values."""
        last = {}

        def holds():
            last.update(self.control(name))
            return all(last.get(field) == value for field, value in expected.items())
        try:
            wait_until(holds, what)
        except AssertionError:
            got = {field: last.get(field) for field in expected}
            fail(f"{what}: {name} expected {expected}, reads {got}")

    def label_text(self, name):
        return self.control(name)["text"]

    # The reader reads a field's text as it reads a label's: the window text.
    field_text = label_text

    def expect_combo_box(self, combo, text, index, what, completed=None):
        """Waits until the combo box shows text with the selection index, and the part
        completed, if any, highlighted in its field."""
        self.expect_control(combo, what, text=text, cursel=index)
        if completed:
            self.expect_control(combo + ".field", what, editsel=f"{completed[0]},{completed[1]}")

    def screen_reader_names(self, controls):
        """Each control's name over MSAA, by control name."""
        names = {self.names[hwnd]: name for hwnd, name in DESK.reader.names().items()
                 if hwnd in self.names}
        return {name: names.get(name) for name in controls}

    def request_close(self):
        """WM_CLOSE, as the frame's close box sends it."""
        if not DESK.reader.close_window():
            fail("WM_CLOSE could not be posted")

    def expect_focus(self, name, what):
        last = []

        def there():
            last[:] = [self.focused()]
            return last[0] == name
        try:
            wait_until(there, what)
        except AssertionError:
            fail(f"{what}: the focus is on {last[0]}, not {name}")

    def screen_point(self, name, x_fraction=0.5, y_fraction=0.5):
        """A point on the control, on the screen."""
        control = self.control(name)
        return (self.window["client_left"] + control["left"] + int(control["width"] * x_fraction),
                self.window["client_top"] + control["top"] + int(control["height"] * y_fraction))

    def click(self, name, x_fraction=0.5, y_fraction=0.5):
        x, y = self.screen_point(name, x_fraction, y_fraction)
        DESK.xdotool("mousemove", str(x), str(y), "click", "1")

    def tab_to(self, name, start=None):
        """Tabs from start (the first focus unless given) on to the control."""
        chain = TABLE.focus_chain
        steps = (chain.index(name) - chain.index(start or TABLE.first_focus)) % len(chain)
        self.key(*["Tab"] * steps)
        self.expect_focus(name, f"{steps} Tabs on")

    def wait_for_exit(self):
        try:
            status = self.process.wait(timeout=WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            fail(f"the program did not exit within {WAIT_SECONDS:g} s")
        if status == WINE_CRASH:
            raise WineCrashed("Wine crashed (SIGSEGV) as the program ended")
        return status

    def stop(self):
        DESK.stop_process(self.process)
        # The server lets go of the windows of a process it has lost.
        wait_until(lambda: DESK.reader.window() is None, "the window gone")


class ProgramTestCase(unittest.TestCase):
    @property
    def table(self):
        return TABLE

    def setUp(self):
        if not OPTIONS.program:
            self.skipTest("no --program given")

    def start(self, settings=None, program=None):
        """The program started and its window shown; stopped at the end of the test."""
        running = RunningProgram(program or install("beside-simulator", OPTIONS.simulator),
                                 settings)
        self.addCleanup(running.stop)
        running.wait_for_window()
        return running

    @contextlib.contextmanager
    def started(self, settings=None, launcher=()):
        """The same for one case of a table: stopped at the end of the case, failed or not."""
        running = RunningProgram(install("beside-simulator", OPTIONS.simulator), settings,
                                 launcher=launcher)
        try:
            running.wait_for_window()
            yield running
        finally:
            running.stop()


def check_window_font(case, running, cell_height):
    """Every control that shows text, a combo box's field too, has the window's font: the
    table's face itself, not a substitute, with cells of the given height."""
    fonts = running.fonts()
    expected = [control["name"] for control in TABLE.controls if control["kind"] != "panel"]
    expected += [control["name"] + ".field" for control in TABLE.controls
                 if control["kind"] == "comboBox"]
    for name in expected:
        with case.subTest(font_of=name):
            case.assertIn(name, fonts)
            case.assertEqual((fonts[name]["face"], fonts[name]["height"]),
                             (TABLE.window["fontFamily"], cell_height))


def box_texts(box):
    """The texts a message box shows."""
    return [child["text"] for child in box["children"]
            if child["class"] == "Static" and child["text"]]


def box_buttons(box):
    return [child for child in box["children"] if child["class"] == "Button"]


def click_box_button(button):
    """A click in the middle of a message box's button, as a person dismisses the box."""
    DESK.xdotool("mousemove", str(button["left"] + button["width"] // 2),
                 str(button["top"] + button["height"] // 2), "click", "1")


class MouseTest(ProgramTestCase, MouseScenarios):
    def test_spin_edit_arrows_step_by_one_within_the_range(self):
        # The upper and lower half of the up-down control, clicked.
        running = self.start()
        for _ in range(3):
            running.click("SpinEdit1.arrows", y_fraction=0.25)
        running.expect_control("SpinEdit1", "three clicks on the up arrow", text="3")
        for _ in range(5):
            running.click("SpinEdit1.arrows", y_fraction=0.75)
        running.expect_control("SpinEdit1", "five clicks on the down arrow", text="0")
        running.click("Button9")
        running.expect_trace_ends(["QShiftByte 0 1"], "after the arrows")


class TracedTest(ProgramTestCase):
    """The tracer's zembra.dll beside the program, forwarding to the simulator elsewhere."""

    def setUp(self):
        super().setUp()
        if not OPTIONS.tracer:
            self.skipTest("no --tracer given")

    def test_each_button_makes_the_same_call_through_the_tracer(self):
        tracer_trace = os.path.join(DESK.folder, "tracer.txt")
        running = self.start({"ZEMBRA_TRACE_TARGET": windows_path(OPTIONS.simulator),
                              "ZEMBRA_TRACE_FILE": windows_path(tracer_trace)},
                             program=install("beside-tracer", OPTIONS.tracer))
        click_each_button(running, TABLE)
        with open(tracer_trace) as trace:
            # Each call's line, without the line "CALL ..." written before it was forwarded, the
            # session's line, and whose call each is.
            forwarded = [re.sub(r"^@[0-9.]+ \d+ \+[0-9.]+ ", "", line).split(" -> ")[0]
                         for line in trace.read().splitlines()
                         if not line.endswith(" ...") and not line.startswith("#")]
        self.assertEqual(forwarded, running.trace(), "the calls the tracer saw and forwarded")

    def test_a_tracer_with_no_library_says_so_at_the_first_call(self):
        # The traced copy as the zip holds it, with no zembra.dll in the folder above.
        running = self.start(program=install(os.path.join("lone", "traced"), OPTIONS.tracer))

        def shown_box(what):
            box = wait_until(lambda: (DESK.reader.boxes() or [None])[0], what)
            texts = box_texts(box)
            [ok] = box_buttons(box)
            click_box_button(ok)
            wait_until(lambda: box["hwnd"] not in [shown["hwnd"] for shown in DESK.reader.boxes()],
                       f"{what} dismissed")
            return box["title"], texts

        lone = windows_path(os.path.join(DESK.folder, "lone"))
        running.click("Button1")
        self.assertEqual(shown_box("the tracer's box"), ("zembra tracer", [
            "zembra tracer: ZEMBRA_TRACE_TARGET is not set, and there is no zembra.dll to pass the "
            f"calls on to in {lone}, the folder above the tracer's; calls are not forwarded"]))
        # Then the call fails as a call the library fails, and so does every later one.
        fails = "the library raised exception 0xC0000135."
        self.assertEqual(shown_box("the stop box of QOpenZembra")[1], [f"QOpenZembra: {fails}"])
        running.click("Button8")
        self.assertEqual(shown_box("the stop box of QGetPins")[1], [f"QGetPins: {fails}"])
        self.assertIsNotNone(DESK.reader.window(), "the window goes on")


class KeyboardTest(ProgramTestCase, KeyboardScenarios):
    def test_pasted_text_is_not_filtered(self):
        cases = [
            ("abc", "abc", 0),  # not a number: left as it is, read as 0
            ("0x1F", None, 31),
        ]
        for pasted, after, byte in cases:
            with self.subTest(pasted=pasted), self.started() as running:
                empty_spin_edit(running)
                DESK.reader.put_on_clipboard(pasted)
                running.key("ctrl+v")
                running.expect_control("SpinEdit1", f"{pasted!r} pasted", text=pasted)
                running.key("Tab")
                if after is not None:
                    running.expect_control("SpinEdit1", "after leaving", text=after)
                running.key("Return")
                running.expect_trace_ends([f"QShiftByte {byte} 1"], f"{pasted!r} pasted")


class LabelsTest(ProgramTestCase, LabelsScenarios):
    """The readouts as the control reader reads them, against the simulator's settings."""

    def setUp(self):
        super().setUp()
        self.label3_widths = {}

    def readout_shown(self, running, case):
        # Label1 keeps its left edge; Label3's width is noted for readouts_checked.
        start = TABLE.place("Label1")
        running.expect_control("Label1", "Label1's place", left=start[0], top=start[1])
        if "Button13" in case["clicks"]:
            self.label3_widths[case["label3"]] = running.control("Label3")["width"]

    def readouts_checked(self):
        # The label grows to the right with its text.
        widths = self.label3_widths
        ordered = sorted(widths, key=len)
        self.assertEqual(sorted(widths.values()), [widths[text] for text in ordered],
                         f"Label3's widths by text: {widths}")
        self.assertLess(widths["0"], widths["1, 001234"])

    def test_start_state(self):
        running = self.start()
        controls = running.controls()
        for control in TABLE.controls:
            name = control["name"]
            with self.subTest(control=name):
                self.assertIn(name, controls)
                readout = controls[name]
                if control["kind"] == "comboBox":
                    self.assertEqual((readout["text"], readout["cursel"]),
                                     (control["items"][0], 0))
                elif control["kind"] != "panel":
                    self.assertEqual(readout["text"], control["text"])

    def test_font_at_the_design_resolution(self):
        # The cell height of the font is the design's height of "0".
        check_window_font(self, self.start(), TABLE.window["designZeroHeight"])

    def test_places_at_the_design_resolution(self):
        # Labels keep their left edge and grow with their text; the spin edit is its field and
        # its arrows side by side.
        running = self.start()
        controls = running.controls()
        for control in TABLE.controls:
            name = control["name"]
            with self.subTest(control=name):
                readout = controls[name]
                left, top = readout["left"], readout["top"]
                width, height = readout["width"], readout["height"]
                expected = TABLE.place(name)
                if control["kind"] == "spinEdit":
                    arrows = controls[name + ".arrows"]
                    self.assertEqual(arrows["top"], top)
                    width = arrows["left"] + arrows["width"] - left
                if control["kind"] == "label":
                    self.assertEqual((left, top), expected[:2])
                else:
                    self.assertEqual((left, top, width, height), expected)


class ScalingTest(ProgramTestCase):
    """At another resolution every place is the table's scaled by one factor (the height of "0"
    in the scaled font against the design's), the window keeping its own place and size, with
    scroll bars when the controls no longer fit."""

    WS_HSCROLL = 0x00100000
    WS_VSCROLL = 0x00200000

    def tearDown(self):
        DESK.set_dpi(DPI)

    def test_places_scaled_by_one_factor(self):
        # A combo box's closed field too, whose height follows its font unless set.
        for dpi, shrinks in ((96, True), (144, False)):
            with self.subTest(dpi=dpi):
                DESK.set_dpi(dpi)
                with self.started() as running:
                    window = running.window
                    self.assertEqual((window["left"], window["top"], window["width"],
                                      window["height"]), tuple(TABLE.window["outer"].values()))
                    zero_height = self.check_places(running.controls(), shrinks)
                    # The places scaled by the font the controls have.
                    check_window_font(self, running, zero_height)
                    scrolls = int(window["style"], 16) & (self.WS_HSCROLL | self.WS_VSCROLL)
                    self.assertEqual(scrolls, 0 if shrinks else self.WS_HSCROLL | self.WS_VSCROLL,
                                     "the window's scroll bars")

    def check_places(self, controls, shrinks):
        """Every place the table's scaled by one factor; the height of "0" it stands for."""
        def relative(name):
            """The readout's place within its parent's client area."""
            readout = controls[name]
            left, top = readout["left"], readout["top"]
            parent = TABLE.by_name[name]["parent"]
            if parent:
                left, top = left - controls[parent]["left"], top - controls[parent]["top"]
            width = readout["width"]
            if name + ".arrows" in controls:
                arrows = controls[name + ".arrows"]
                width = arrows["left"] + arrows["width"] - readout["left"]
            return (left, top, width, readout["height"])

        # The factor, from the widest control: a whole number of pixels against the design's.
        design_zero_height = TABLE.window["designZeroHeight"]
        widest = max(TABLE.controls, key=lambda control: control["place"]["width"])
        zero_height = round(design_zero_height * relative(widest["name"])[2] /
                            widest["place"]["width"])
        factor = zero_height / design_zero_height
        if shrinks:
            self.assertLess(factor, 1)
        else:
            self.assertGreater(factor, 1)
        for control in TABLE.controls:
            name = control["name"]
            design = tuple(control["place"].values())
            got = relative(name)
            if control["kind"] == "label":  # sized by their text
                design, got = design[:2], got[:2]
            # Edges are rounded, so a size may be one pixel off its scaled value.
            off = [abs(value - round(wanted * factor)) for value, wanted in zip(got, design)]
            self.assertLessEqual(max(off), 1, f"{name} at {got}, the table's {design} scaled by "
                                              f"{factor:.3f}")
        return zero_height


class FittedTextTest(ProgramTestCase):
    """Whatever face the system gives for the table's (--without-bitmap-fonts: none of the
    bitmap MS Sans Serif, so another face in its place), at each resolution every caption and
    item is whole in its control, and a label grown past the controls can be scrolled to."""

    RESOLUTIONS = (96, 120, 144)
    maxDiff = None
    WS_HSCROLL = 0x00100000
    SIX_LARGEST = ",".join(["FFFFFFFF"] * 6)

    def tearDown(self):
        DESK.set_dpi(DPI)

    def test_every_caption_and_item_fits_its_control(self):
        for dpi in self.RESOLUTIONS:
            with self.subTest(dpi=dpi):
                DESK.set_dpi(dpi)
                with self.started() as running:
                    fonts = running.fonts()
                    faces = {(font["face"], font["height"]) for font in fonts.values()
                             if font["face"]}
                    self.assertEqual(len(faces), 1, f"one font for every control: {faces}")
                    if not DESK.bitmap_fonts:
                        # Else this shows nothing of a substituted face.
                        self.assertNotEqual(fonts["Button1"]["face"], TABLE.window["fontFamily"])
                    clipped = {}
                    for control in TABLE.controls:
                        name = control["name"]
                        if control["kind"] == "button":
                            room = fonts[name]["room"]
                        elif control["kind"] == "comboBox":
                            room = fonts[name + ".field"]["room"]
                        else:
                            continue
                        if fonts[name]["text_width"] > room:
                            clipped[name] = (fonts[name]["text_width"], room)
                    self.assertEqual(clipped, {}, f"texts wider than their room (width, room) "
                                                  f"in {faces}")

    def test_grown_label_can_be_scrolled_to(self):
        for dpi in self.RESOLUTIONS:
            DESK.set_dpi(dpi)
            with self.subTest(dpi=dpi), \
                    self.started({"ZEMBRA_SIM_PROGRAMMERS": self.SIX_LARGEST}) as running:
                running.click("Button13")
                running.expect_trace([TABLE.first_call("Button13")], "a click on AGetProgList")
                wait_until(lambda: running.control("Label3")["text"].startswith("6, "),
                           "Label3 grown")
                window = DESK.reader.window()
                label = running.control("Label3")
                beyond = label["left"] + label["width"] - window["client_width"]
                if beyond > 0:
                    self.assertTrue(int(window["style"], 16) & self.WS_HSCROLL,
                                    f"no scroll bar, Label3 ends {beyond} px past the client area")
                    self.scroll_right(window, beyond)

                def whole():
                    label = running.control("Label3")
                    return label["left"] + label["width"] <= window["client_width"]
                wait_until(whole, f"Label3 scrolled to, at {dpi} dpi")

    @staticmethod
    def scroll_right(window, distance):
        """Clicks on the right arrow of the horizontal scroll bar, enough to go the distance."""
        x = window["client_left"] + window["client_width"] - 4
        y = window["client_top"] + window["client_height"] + 4
        DESK.xdotool("mousemove", str(x), str(y), "click", "--repeat",
                     str(distance // 8 + 4), "--delay", "60", "1")


class ScreenReaderTest(ProgramTestCase, ScreenReaderScenarios):
    """Over MSAA, as a screen reader asks, each control is named by what it sets; buttons and
    labels by their captions."""

    maxDiff = None

    def expected_screen_reader_names(self):
        expected = super().expected_screen_reader_names()
        # A combo box's field, which has the focus, is named as its box.
        for control in TABLE.controls:
            if control["kind"] == "comboBox":
                expected[control["name"] + ".field"] = expected[control["name"]]
        return expected


class ShowStateTest(ProgramTestCase):
    """Started maximised or minimised, as a shortcut can ask, the window shows so."""

    WS_MINIMIZE = 0x20000000
    WS_MAXIMIZE = 0x01000000

    def test_started_maximised_or_minimised(self):
        for option, state in (("/max", self.WS_MAXIMIZE), ("/min", self.WS_MINIMIZE)):
            with self.subTest(option=option), \
                    self.started(launcher=["start", "/wait", option, "/unix"]) as running:
                style = int(running.window["style"], 16)
                self.assertEqual(style & (self.WS_MINIMIZE | self.WS_MAXIMIZE), state,
                                 f"the window's style {style:#x}")
                if state == self.WS_MAXIMIZE:
                    # Every control stays at its place on the larger client area.
                    controls = running.controls()
                    moved = {name: (c["left"], c["top"]) for name, c in controls.items()
                             if name in TABLE.by_name and
                             (c["left"], c["top"]) != TABLE.place(name)[:2]}
                    self.assertEqual(moved, {}, "controls moved on the maximised window")


class CloseTest(ProgramTestCase, CloseScenarios):
    close_after = rerun_if_wine_crashed(CloseScenarios.close_after)


class RefusalTest(ProgramTestCase, RefusalScenarios):
    """Without a complete zembra.dll beside it the program shows one stop box, writes the same
    line to standard error, and exits with 1 without ever making its window."""

    library_file_name = "zembra.dll"
    cut_short_line = r"\\zembra\.dll is cut short: 4000 bytes, its sections need \d+$"
    refused_status = 1  # refused() requires it

    def refused_line(self, broken=False, cut_short=None):
        if cut_short:
            cut = os.path.join(DESK.folder, "cut-short.dll")
            with open(OPTIONS.simulator, "rb") as whole, open(cut, "wb") as part:
                part.write(whole.read(cut_short))
            return self.refused("beside-cut-library", cut)
        if not broken:
            return self.refused("without-library")
        if not OPTIONS.broken_library:
            self.skipTest("no --broken-library given")
        return self.refused("beside-broken-library", OPTIONS.broken_library)

    @rerun_if_wine_crashed
    def refused(self, folder_name, library=None, working_library=None, file_name=None):
        program = install(folder_name, library, file_name=file_name)
        working = None
        if working_library:
            working = os.path.join(DESK.folder, folder_name + "-working")
            os.makedirs(working, exist_ok=True)
            shutil.copy2(working_library, os.path.join(working, "zembra.dll"))
        running = RunningProgram(program, cwd=working)
        self.addCleanup(running.stop)

        def box_shown():
            running.check_alive()
            boxes = DESK.reader.boxes()
            return boxes[0] if boxes else None
        box = wait_until(box_shown, "the stop box")
        self.assertIsNone(DESK.reader.window(), "the main window exists beside the stop box")
        self.assertEqual(box["title"], program_title(program), "the box's title")
        texts = box_texts(box)
        self.assertEqual(len(texts), 1, f"one text in the box: {texts}")
        buttons = box_buttons(box)
        self.assertEqual([button["text"] for button in buttons], ["OK"], "the box's buttons")

        self.assertEqual(DESK.windows_named(CAPTION, visible=False), [],
                         "X windows of the main window's caption")

        click_box_button(buttons[0])
        status = running.wait_for_exit()
        self.assertEqual(status, 1, "exit status")
        self.assertEqual(running.trace(), [], "calls were made")
        self.assertEqual(running.stderr().splitlines(), texts,
                         "standard error holds the box's line")
        return texts[0]

    def test_box_titled_by_the_file_name_up_to_its_first_dot(self):
        # A name that starts with "." leaves an empty title.
        for file_name, title in (("ZEMBRA.Tool.exe", "Zembra"), (".hidden", ""),
                                 (".hidden.exe", "")):
            with self.subTest(file_name=file_name):
                self.assertEqual(program_title(file_name), title)
                self.refused("named-" + file_name, file_name=file_name)

    def test_library_in_the_working_directory_is_not_loaded(self):
        line = self.refused("library-in-working-directory", working_library=OPTIONS.simulator)
        self.assertIn("zembra.dll", line)


class ErrorBoxTest(ProgramTestCase):
    """A call that misbehaves inside the library: the stop box names it and what happened,
    titled with the program's title, and once it is dismissed the window goes on."""

    # What each entry point of the misbehaving library does, and what the box then says.
    MISBEHAVIOUR = ",".join([
        "QGetPins=bad-read", "QShiftByte=stack-overflow", "QSetPins=illegal-instruction",
        "QSetActiveLED=breakpoint", "QPoweronVdd=raise:0xE06D7363",
        "QPoweroffVdd=raise:0x0EEDFADE", "QCheckSupplyVoltage=raise:0xE0001234",
        "QShiftByte_OutIn=raise:0x20000001", "QCheckGoButton=divide-by-zero",
        "QCloseZembra=abort", "QOpenZembra=throw"])
    BOXES = [
        ("Button8", "QGetPins: invalid memory access at address 0x10."),
        ("Button9", "QShiftByte: stack overflow."),
        ("Button9", "QShiftByte: stack overflow."),  # the stack's guard was put back
        ("Button7", "QSetPins: illegal instruction at address 0x"),
        ("Button3", "QSetActiveLED: breakpoint at address 0x"),
        # A text that ends in ")" is given no period.
        ("Button4", "QPoweronVdd: the library threw a C++ exception of Microsoft's runtime "
                    "(exception 0xE06D7363)", False),
        ("Button6", "QPoweroffVdd: the library raised a Delphi exception (exception 0x0EEDFADE)",
         False),
        ("Button12", "QCheckSupplyVoltage: the library raised exception 0xE0001234."),
        ("Button10", "QShiftByte_OutIn: the library raised exception 0x20000001."),
        ("Button11", "QCheckGoButton: integer division by zero."),
        ("Button2", "QCloseZembra: the library called abort."),
        ("Button2", "QCloseZembra: the library called abort."),
        # A C++ exception out of a library with a C++ runtime of its own ends in abort().
        ("Button1", "QOpenZembra: the library called abort."),
    ]

    def setUp(self):
        super().setUp()
        if not OPTIONS.faulting_library:
            self.skipTest("no --faulting-library given")

    def expect_box(self, running, program, button, text, period=True):
        """Clicks button, reads the one stop box that follows, whose text begins with text and
        ends with the period the box adds after a letter or digit, and dismisses it."""
        running.click(button)
        box = wait_until(lambda: (DESK.reader.boxes() or [None])[0],
                         f"the stop box after a click on {button}")
        self.assertEqual(box["title"], program_title(program), "the box's title")
        texts = box_texts(box)
        self.assertEqual(len(texts), 1, f"one text in the box: {texts}")
        self.assertTrue(texts[0].startswith(text), f"{texts[0]!r} begins {text!r}")
        self.assertEqual(texts[0].endswith("."), period, f"the period that ends {texts[0]!r}")
        self.assertIsNotNone(DESK.reader.window(), "the window beside the box")
        [ok] = box_buttons(box)
        click_box_button(ok)
        wait_until(lambda: not DESK.reader.boxes(), "the box dismissed")

    def test_each_fault_shown_then_the_window_goes_on(self):
        program = install("beside-faulting-library", OPTIONS.faulting_library)
        running = self.start(settings={"ZEMBRA_MISBEHAVE": self.MISBEHAVIOUR}, program=program)
        for button, text, *period in self.BOXES:
            with self.subTest(button=button):
                self.expect_box(running, program, button, text, *period)
        # This library's AGet stores 42.
        running.click("Button5")
        running.expect_control("Label1", "AGet after the faults", text="Returned value: 002A")

    # Calls that leave the processor's floating-point settings or direction flag changed, and
    # a fault inside the library's own exception handler.
    STATE_MISBEHAVIOUR = ",".join([
        "QSetPins=x87-unmasked", "QShiftByte=mxcsr-unmasked", "QCheckGoButton=direction-flag",
        "QCloseZembra=direction-flag:fault", "QGetPins=fault-in-handler"])

    def test_processor_state_and_a_fault_in_its_handler(self):
        program = install("beside-faulting-library", OPTIONS.faulting_library)
        running = self.start(settings={"ZEMBRA_MISBEHAVE": self.STATE_MISBEHAVIOUR},
                             program=program)
        # No box, and the window goes on drawing and answering.
        for button in ("Button7", "Button9", "Button11"):
            running.click(button)
        running.click("Button5")
        running.expect_control("Label1", "AGet after the changed state",
                               text="Returned value: 002A")
        self.expect_box(running, program, "Button2",
                        "QCloseZembra: invalid memory access at address 0x10.")
        self.expect_box(running, program, "Button8",
                        "QGetPins: the library faulted inside its own exception handler (invalid "
                        "memory access at address 0x10)", period=False)
        running.click("Button13")
        running.expect_control("Label3", "AGetProgList after the faults",
                               text="6, F00000, F00001, F00002, F00003, F00004, F00005")

    def test_exception_of_microsofts_runtime_named_by_its_type(self):
        if not OPTIONS.msvc_library:
            self.skipTest("no --msvc-library given")
        program = install("beside-msvc-library", OPTIONS.msvc_library)
        running = self.start(settings={"ZEMBRA_MISBEHAVE": "QGetPins=throw,QShiftByte=throw-int"},
                             program=program)
        self.expect_box(running, program, "Button8",
                        "QGetPins: the library threw a C++ exception of Microsoft's runtime, "
                        "std::runtime_error (exception 0xE06D7363)", period=False)
        self.expect_box(running, program, "Button9",
                        "QShiftByte: the library threw a C++ exception of Microsoft's runtime, "
                        "int (exception 0xE06D7363)", period=False)
        # This library's AGet stores 42 too.
        running.click("Button5")
        running.expect_control("Label1", "AGet after the exceptions", text="Returned value: 002A")

    def test_cdecl_library_shown_then_the_window_goes_on(self):
        if not OPTIONS.cdecl_library:
            self.skipTest("no --cdecl-library given")
        program = install("beside-cdecl-library", OPTIONS.cdecl_library)
        running = self.start(program=program)
        for _ in range(2):
            self.expect_box(running, program, "Button9",
                            "QShiftByte: the library does not use the __stdcall calling "
                            "convention (it left 8 bytes on the stack)", period=False)
            self.expect_box(running, program, "Button5",
                            "AGet: the library does not use the __stdcall calling convention "
                            "(it left 4 bytes on the stack)", period=False)
        # Without arguments either convention leaves the stack as it was: no box, and the box
        # that follows is the next call's.
        running.click("Button2")
        running.click("Button6")
        self.expect_box(running, program, "Button9",
                        "QShiftByte: the library does not use the __stdcall calling "
                        "convention (it left 8 bytes on the stack)", period=False)

    def test_decorated_names_bound(self):
        if not OPTIONS.decorated_library:
            self.skipTest("no --decorated-library given")
        program = install("beside-decorated-library", OPTIONS.decorated_library)
        running = self.start(program=program)
        running.click("Button5")
        running.expect_control("Label1", "AGet", text="Returned value: 002A")

    def test_call_that_tries_to_end_the_process_shown_then_the_window_goes_on(self):
        program = install("beside-faulting-library", OPTIONS.faulting_library)
        running = self.start(settings={"ZEMBRA_MISBEHAVE": "QCheckGoButton=exit-process:7,"
                                       "QGetPins=terminate-process:7,QCheckSupplyVoltage=exit:7"},
                             program=program)
        for button, attempt in [("Button11", "QCheckGoButton: the library tried to end the "
                                             "process (ExitProcess 7)"),
                                ("Button8", "QGetPins: the library tried to end the process "
                                            "(TerminateProcess 7)"),
                                ("Button12", "QCheckSupplyVoltage: the library tried to end the "
                                             "process (exit 7)"),
                                ("Button11", "QCheckGoButton: the library tried to end the "
                                             "process (ExitProcess 7)")]:
            with self.subTest(button=button):
                self.expect_box(running, program, button, attempt, period=False)
        running.click("Button5")
        running.expect_control("Label1", "AGet after the attempts", text="Returned value: 002A")

    # ExitProcess found by the library itself passes by its imports, and is not stopped.
    @rerun_if_wine_crashed
    def test_call_that_ends_the_process_named(self):
        program = install("beside-faulting-library", OPTIONS.faulting_library)
        running = RunningProgram(program,
                                 {"ZEMBRA_MISBEHAVE": "QCheckGoButton=exit-process-looked-up:7"})
        self.addCleanup(running.stop)
        running.wait_for_window()
        running.click("Button11")
        self.assertEqual(running.wait_for_exit(), 7, "exit status")
        self.assertEqual(running.stderr().splitlines(),
                         [f"{os.path.basename(program).split('.')[0]}: the programmer library ended the "
                          "process during QCheckGoButton"], "standard error")


class PackageTest(ProgramTestCase):
    """The zip handed to a user: unpacked, the simulator copied beside the program, run."""

    def setUp(self):
        super().setUp()
        if not OPTIONS.package:
            self.skipTest("no --package given")
        if not os.path.exists(OPTIONS.package):
            fail(f"no {OPTIONS.package}: ./dev package-windows makes it")

    def test_program_from_the_package_runs_on_the_simulator_beside_it(self):
        folder = os.path.join(DESK.folder, "unpacked")
        with zipfile.ZipFile(OPTIONS.package) as package:
            package.extractall(folder)
        programs = [os.path.join(path, name) for path, _, names in os.walk(folder)
                    for name in names if name.lower() == "zembra_dll_example.exe"]
        # The program, and its copy beside the tracer for a traced session.
        self.assertEqual(sorted(os.path.relpath(path, folder) for path in programs),
                         ["traced/zembra_dll_example.exe", "zembra_dll_example.exe"],
                         f"programs in the package: {programs}")
        program = os.path.join(folder, "zembra_dll_example.exe")
        beside = os.path.dirname(program)
        for sub in ("simulator", "traced"):
            self.assertTrue(os.path.isfile(os.path.join(beside, sub, "zembra.dll")),
                            f"{sub}\\zembra.dll beside the program")
        self.assertFalse(os.path.exists(os.path.join(beside, "zembra.dll")),
                         "a zembra.dll beside the program as packed")
        shutil.copy2(os.path.join(beside, "simulator", "zembra.dll"), beside)
        running = self.start(program=program)
        running.click("Button1")
        running.expect_trace(["QOpenZembra -1"], "a click on QOpenZembra")


# README.txt in the zip: the lines a user types begin with "> ", and lines indented by four
# blanks right after a command are what it prints.
README_COMMAND = re.compile(r"^  > (.*)$")
README_OUTPUT = re.compile(r"^    (\S.*)$")
# What the text asks of a program it starts: "Click A, B and C. ... "expected text"".
README_CLICK = re.compile(r'\bClick ([A-Za-z_]+(?:(?:, | and )[A-Za-z_]+)*)[^"]*"([^"]*)"')


def starts_program(command):
    """Whether a command of README.txt starts the program: the plain one or its traced copy
    (traced\\zembra_dll_example.exe)."""
    program = command.split()[0].replace("\\", "/").split("/")[-1] if command.split() else ""
    return program.lower() == "zembra_dll_example.exe"


def read_readme_steps(text):
    """The commands of README.txt in order, each a dict: its command line, the output shown
    after it (a list of lines, or None) and, for a start of the program, the clicks and the
    label text that follows them which the text asks for there (pairs of a list of captions and
    a text)."""
    steps = []
    prose = []
    for line in text.replace("\r\n", "\n").split("\n"):
        command = README_COMMAND.match(line)
        output = README_OUTPUT.match(line)
        if command:
            steps.append({"command": command.group(1).strip(), "output": None, "clicks": []})
            prose = []
        elif output and steps and not prose:
            steps[-1]["output"] = (steps[-1]["output"] or []) + [output.group(1)]
        elif line.strip():
            prose.append(line.strip())
            if steps and starts_program(steps[-1]["command"]):
                steps[-1]["prose"] = " ".join(prose)
    for step in steps:
        for names, expected in README_CLICK.findall(step.pop("prose", "")):
            step["clicks"].append((re.split(r", | and ", names), expected))
    return steps


def untimed(lines):
    """Lines of a trace with what differs from run to run left out: the times, and the process
    and the moments of a session's line and of each call's."""
    def same(line):
        line = re.sub(r"^# zembra trace \S+ process \d+ ", "# zembra trace <time> process <id> ",
                      line)
        line = re.sub(r"^@\d+(\.\d+)? (\d+) \+\d+\.\d{6} ", r"@<id> \2 +<start> ", line)
        return re.sub(r" \d+us$", " <time>", line)
    return [same(line.rstrip()) for line in lines if line.strip()]


class ReadmeTest(ProgramTestCase):
    """Every command of the zip's README.txt, typed into one cmd as the text says, in the folder
    the zip was unpacked into, on a prefix of its own: each start of the program clicked as the
    text asks and the label texts it promises read back, each output it shows compared (times
    aside). The vendor's library of its part is the simulator, put where the text puts it."""

    STEP_SECONDS = 60

    def setUp(self):
        super().setUp()
        if not OPTIONS.package:
            self.skipTest("no --package given")

    def test_every_step_of_the_readme_works_as_written(self):
        folder = os.path.join(DESK.folder, "unpacked")
        with zipfile.ZipFile(OPTIONS.package) as package:
            package.extractall(folder)
            text = package.read("README.txt").decode()
        steps = read_readme_steps(text)
        self.assertTrue(any(step["clicks"] for step in steps), "no clicks found in README.txt")
        vendor = os.path.join(DESK.prefix, "drive_c", "vendor")
        os.makedirs(vendor)
        shutil.copy2(os.path.join(folder, "simulator", "zembra.dll"), vendor)

        # One batch file holding every step, each announced, stopping at the first that fails.
        batch = os.path.join(DESK.folder, "readme.bat")
        with open(batch, "w", newline="\r\n") as script:
            script.write("@echo off\n")
            for number, step in enumerate(steps):
                script.write(f"echo ==step {number}==\n{step['command']}\n"
                             f"if errorlevel 1 exit /b {100 + number}\n")
            script.write("echo ==end==\n")
        output_path = os.path.join(DESK.folder, "readme.out")
        with open(output_path, "w") as output:
            shell = DESK.start_wine(["cmd", "/c", windows_path(batch)], cwd=folder,
                                    stdout=output, stderr=subprocess.STDOUT)
        self.addCleanup(DESK.stop_process, shell)

        starts = [step for step in steps if starts_program(step["command"])]
        for number, step in enumerate(starts):
            with self.subTest(start=number, command=step["command"]):
                self.session(shell, step, output_path)
        try:
            status = shell.wait(timeout=self.STEP_SECONDS)
        except subprocess.TimeoutExpired:
            fail(f"cmd did not finish; it printed:\n{open(output_path).read()}")
        with open(output_path, errors="replace") as output:
            printed = output.read().replace("\r\n", "\n")
        self.assertEqual(status, 0, f"a step failed; cmd printed:\n{printed}")
        self.assertIn("==end==", printed)

        outputs = re.split(r"^==step (\d+)==\n", printed.split("==end==")[0], flags=re.M)
        by_step = {int(number): lines.split("\n") for number, lines in
                   zip(outputs[1::2], outputs[2::2])}
        for number, step in enumerate(steps):
            if step["output"] is not None:
                with self.subTest(command=step["command"]):
                    self.assertEqual(untimed(by_step.get(number, [])), untimed(step["output"]))

    def session(self, shell, step, output_path):
        """One start of the program by the batch: its window clicked as the text asks, the
        texts it promises read, and the window closed."""
        def shown():
            if shell.poll() is not None:
                fail(f"cmd ended ({shell.returncode}) before the window of "
                     f"{step['command']!r} appeared:\n{open(output_path).read()}")
            window = DESK.reader.window()
            return window if window and window["visible"] else None
        window = wait_until(shown, f"the window of {step['command']!r}", seconds=self.STEP_SECONDS)
        buttons = {control["text"]: control for control in DESK.reader.controls()
                   if control["class"] == "Button"}
        for captions, expected in step["clicks"]:
            for caption in captions:
                self.assertIn(caption, buttons, f"README.txt asks for a click on {caption}")
                button = buttons[caption]
                DESK.xdotool("mousemove",
                             str(window["client_left"] + button["left"] + button["width"] // 2),
                             str(window["client_top"] + button["top"] + button["height"] // 2),
                             "click", "1")
            texts = []

            def shows():
                texts[:] = [control["text"] for control in DESK.reader.controls()]
                return expected in texts
            try:
                wait_until(shows, f'"{expected}" after clicks on {captions}')
            except AssertionError:
                fail(f'after clicks on {captions} the window shows no "{expected}": {texts}')
        self.assertTrue(DESK.reader.close_window(), "WM_CLOSE posted")
        wait_until(lambda: DESK.reader.window() is None, "the window closed")


class HarnessTest(unittest.TestCase):
    """The harness on a bare window of its own: the reader sees the label where it was put,
    and WM_CLOSE ends the program with status 0."""

    def setUp(self):
        if not OPTIONS.bare_window:
            self.skipTest("no --bare-window given")

    @rerun_if_wine_crashed
    def test_reads_and_closes_a_bare_window(self):
        running = RunningProgram(OPTIONS.bare_window)
        self.addCleanup(running.stop)
        window = running.shown_window()
        self.assertEqual((window["left"], window["top"], window["width"], window["height"]),
                         (294, 332, 605, 458))
        [label] = DESK.reader.controls()
        self.assertEqual((label["class"], label["text"]), ("Static", "Returned value:"))
        self.assertEqual((label["left"], label["top"]), (39, 349))
        self.assertTrue(DESK.reader.close_window())
        self.assertEqual(running.wait_for_exit(), 0)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0], add_help=False)
    parser.add_argument("--reader", required=True, help="control_reader.exe")
    parser.add_argument("--work-folder", required=True, help="this run's folder, emptied first")
    parser.add_argument("--prefix-template", required=True,
                        help="a booted Wine prefix to copy, booted there first if missing")
    parser.add_argument("--program", help="zembra_dll_example.exe")
    parser.add_argument("--simulator", help="the simulator's zembra.dll")
    parser.add_argument("--table-writer", help="the control table writer (.exe)")
    parser.add_argument("--broken-library", help="a zembra.dll that lacks QGetPins")
    parser.add_argument("--tracer", help="the tracer's zembra.dll")
    parser.add_argument("--faulting-library", help="the misbehaving zembra.dll")
    parser.add_argument("--cdecl-library", help="the misbehaving zembra.dll built as __cdecl")
    parser.add_argument("--msvc-library",
                        help="the misbehaving zembra.dll built as Microsoft's toolchain builds it")
    parser.add_argument("--decorated-library",
                        help="the misbehaving zembra.dll with decorated names")
    parser.add_argument("--package", help="the zip made for users")
    parser.add_argument("--bare-window", help="the bare window of the bench")
    parser.add_argument("--without-bitmap-fonts", action="store_true",
                        help="a prefix without the bitmap MS Sans Serif, as some systems are")
    options, rest = parser.parse_known_args()
    if options.program and not (options.simulator and options.table_writer):
        parser.error("--program needs --simulator and --table-writer")
    OPTIONS.__dict__.update(vars(options))
    # The display, the server and the program go at the end, on a stop request too.
    run_tests(__name__, rest, tearDownModule)


if __name__ == "__main__":
    main()
