#!/usr/bin/python3
"""Counts close requests that the program does not act on: starts it RUNS times on a display of
its own, each time clicks QOpenZembra (unless --no-press) and at once asks the window to close,
and prints how many of the starts were still running some seconds later. A measurement, not a
test: run it before and after a change.

    close_loop.py --program PATH --control-table JSON [--runs N] [--no-press]
                  [--window-manager] [--alt-f4]

--window-manager frames the window with openbox; --alt-f4 then closes it with the window
manager's close key instead of a WM_DELETE_WINDOW message of our own.
"""

import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_e2e_test as e2e  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--control-table", required=True)
    parser.add_argument("--runs", type=int, default=120)
    parser.add_argument("--no-press", action="store_true")
    parser.add_argument("--window-manager", action="store_true")
    parser.add_argument("--alt-f4", action="store_true")
    options = parser.parse_args()
    e2e.OPTIONS.program = options.program
    e2e.read_control_table(options.control_table)
    e2e.setUpModule()
    try:
        if options.window_manager or options.alt_f4:
            e2e.DESK.start_window_manager()
        lost = 0
        for run in range(options.runs):
            running = e2e.RunningProgram.on_simulator()
            if not options.no_press:
                running.click("Button1")
            if options.alt_f4:
                e2e.DESK.xdotool("key", "alt+F4")
            else:
                running.close_by_window_manager()
            try:
                running.process.wait(timeout=e2e.WAIT_SECONDS)
            except subprocess.TimeoutExpired:
                lost += 1
                print(f"start {run + 1}: still running", flush=True)
            running.stop()
        print(f"{lost} of {options.runs} close requests not acted on")
    finally:
        e2e.tearDownModule()


if __name__ == "__main__":
    main()
