#!/usr/bin/python3
"""The Windows program under Wine on a library that runs the message loop inside its own call,
driven by real X input, with a display, prefix and Wine server of its own (wine_desk.py).

The library's QOpenZembra runs a PeekMessage loop for six seconds, or shows a message box of its
own; every other button's entry point would end the process (ExitProcess 7). Meanwhile other
buttons are clicked and pressed with Space and the window is asked to close. A clean end with
status 0, only once the call has returned and with the window shown until then, shows that none
of that input made a call and that the close waited for the call.

    wine_reentry_test.py --reader EXE --work-folder DIR --prefix-template DIR
                         --program EXE --misbehaving-library DLL [unittest arguments]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "desk"))
from desktop_session import run_tests  # noqa: E402
from wine_desk import WAIT_SECONDS, WineDesk, fail, wait_until  # noqa: E402

OPTIONS = argparse.Namespace()
DESK = None
PUMP_SECONDS = 6
# Every entry point but QOpenZembra ends the process, should a button reach it.
ENDING = ",".join(f"{name}=exit-process:7" for name in (
    "QCloseZembra", "QSetActiveLED", "QPoweronVdd", "QPoweroffVdd", "QSetPins", "QGetPins",
    "QShiftByte", "QShiftByte_OutIn", "QCheckGoButton", "QCheckSupplyVoltage", "AGet",
    "AGetProgList"))


def setUpModule():
    global DESK
    DESK = WineDesk(OPTIONS.work_folder, OPTIONS.prefix_template)
    DESK.start(OPTIONS.reader)


def tearDownModule():
    global DESK
    if DESK is not None:
        DESK.stop()
        DESK = None


class Running:
    """The program started beside the misbehaving library, its window shown."""

    def __init__(self, misbehaviour):
        folder = os.path.join(DESK.folder, "app")
        if not os.path.isdir(folder):
            os.makedirs(folder)
            shutil.copy2(OPTIONS.program, folder)
            shutil.copy2(OPTIONS.misbehaving_library, os.path.join(folder, "zembra.dll"))
        handle, self.stderr_path = tempfile.mkstemp(suffix=".txt", dir=DESK.folder)
        with os.fdopen(handle, "w") as stderr:
            self.process = DESK.start_wine(
                [os.path.join(folder, os.path.basename(OPTIONS.program))],
                {"ZEMBRA_MISBEHAVE": f"QOpenZembra={misbehaviour},{ENDING}"},
                stdout=subprocess.DEVNULL, stderr=stderr)
        self.window = wait_until(self.shown, "the window shown")
        self.buttons = {record["text"]: record for record in DESK.reader.controls()
                        if record["class"] == "Button"}

    def shown(self):
        self.check_alive()
        window = DESK.reader.window()
        return window if window and window["visible"] else None

    def stderr(self):
        with open(self.stderr_path, errors="replace") as stderr:
            return stderr.read()

    def check_alive(self):
        if self.process.poll() is not None:
            fail(f"the program ended with status {self.process.returncode}: {self.stderr()}")

    def point(self, caption):
        button = self.buttons[caption]
        return (self.window["client_left"] + button["left"] + button["width"] // 2,
                self.window["client_top"] + button["top"] + button["height"] // 2)

    def click(self, caption):
        x, y = self.point(caption)
        DESK.xdotool("mousemove", str(x), str(y), "click", "1")

    def wait_for_exit(self):
        try:
            return self.process.wait(timeout=WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            fail(f"the program did not end within {WAIT_SECONDS:g} s")

    def stop(self):
        DESK.stop_process(self.process)


def outside(box, point):
    x, y = point
    return not (box["left"] <= x < box["left"] + box["width"] and
                box["top"] <= y < box["top"] + box["height"])


class ReentryTest(unittest.TestCase):
    def check_ended_cleanly(self, running, started):
        status = running.wait_for_exit()
        self.assertEqual(status, 0, f"exit status; standard error:\n{running.stderr()}")
        self.assertEqual(running.stderr(), "")
        return time.monotonic() - started

    def test_clicks_space_and_alt_f4_while_the_library_pumps(self):
        for misbehaviour in (f"pump-messages:{PUMP_SECONDS * 1000}",
                             f"pump-eating-quit:{PUMP_SECONDS * 1000}"):
            with self.subTest(misbehaviour=misbehaviour):
                running = Running(misbehaviour)
                self.addCleanup(running.stop)
                running.click("QOpenZembra")
                started = time.monotonic()
                time.sleep(0.5)
                running.click("QGetPins")
                DESK.xdotool("key", "space")
                running.click("AGetProgList")
                DESK.xdotool("key", "alt+F4")
                time.sleep(1)
                running.check_alive()
                self.assertIsNotNone(DESK.reader.window(), "the window closed during the call")
                self.assertGreaterEqual(self.check_ended_cleanly(running, started),
                                        PUMP_SECONDS - 0.5, "ended before the call returned")

    def test_clicks_and_a_close_while_the_library_shows_its_own_box(self):
        running = Running("message-box")
        self.addCleanup(running.stop)
        running.click("QOpenZembra")
        box = wait_until(lambda: [b for b in DESK.reader.boxes()
                                  if b["title"] == "Misbehaving library"], "the library's box")[0]
        # The box is owned by no window, so the window can still be clicked where it is not.
        captions = [caption for caption in ("QGetPins", "QCheckGoButton", "AGetProgList")
                    if outside(box, running.point(caption))]
        self.assertTrue(captions, "every button under the library's box")
        for caption in captions:
            running.click(caption)
        self.assertTrue(DESK.reader.close_window(), "WM_CLOSE posted")
        time.sleep(1)
        running.check_alive()
        self.assertIsNotNone(DESK.reader.window(), "the window closed during the call")
        # The clicks brought the window over the box: the box is raised again, then its OK
        # clicked.
        for x_window in DESK.xdotool("search", "--name", "^Misbehaving library$").split():
            DESK.xdotool("windowraise", x_window)
        ok = [child for child in box["children"] if child["class"] == "Button"][0]
        DESK.xdotool("mousemove", str(ok["left"] + ok["width"] // 2),
                     str(ok["top"] + ok["height"] // 2), "click", "1")
        self.check_ended_cleanly(running, time.monotonic())


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--reader", required=True)
    parser.add_argument("--work-folder", required=True)
    parser.add_argument("--prefix-template", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--misbehaving-library", required=True)
    options, rest = parser.parse_known_args()
    vars(OPTIONS).update(vars(options))
    run_tests(__name__, rest, tearDownModule)


if __name__ == "__main__":
    main()
