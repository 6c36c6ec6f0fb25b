#!/usr/bin/python3
"""Counts close requests that the program does not act on: starts it RUNS times on a display of
its own, each time presses QOpenZembra and at once asks the window to close in the way given,
and prints how many of the starts were still running some seconds later. A measurement, not a
test: run it before and after a change.

    close_loop.py --program PATH --control-table JSON [--runs N] [--way WAY]
                  [--alt-f4 | --no-press] [--window-manager] [--new-window-manager] [--new-display]
                  [--unsettled-keyboard] [--fresh] [--busy N]
                  [--program-env NAME=VALUE ...] [--report FOLDER]

The ways (those marked * need the window manager, which they start):
  message         a click, then WM_DELETE_WINDOW sent by a client of our own
  no-press        WM_DELETE_WINDOW alone
  press-message   the button pressed, WM_DELETE_WINDOW, then the button released
  one-client      press, release and WM_DELETE_WINDOW from one connection in one flush
  held            the button pressed, WM_DELETE_WINDOW, the button released 0.3 s later
  sent-click      a click sent to the window as events (xdotool click --window), then
                  WM_DELETE_WINDOW
  enter-message   Enter on the focused button, then WM_DELETE_WINDOW
  enter-alt-f4 *  Enter on the focused button, then the close key, in one xdotool command
  alt-f4 *        a click, then the window manager's close key (xdotool key alt+F4)
  key-only *      the close key alone
  chain *         the click and the close key in one xdotool command, with no pause
  press-alt-f4 *  the button pressed, the close key, then the button released
  wmctrl *        a click, then _NET_CLOSE_WINDOW asked of the window manager (wmctrl -c)
  close-box *     a click, then at once a click on the frame's close box
  remap *         a click, a change of the key map (xmodmap), then at once the close key

--window-manager frames the window with openbox for the ways that do not need it;
--new-window-manager starts it afresh for each start, as a test class does; --new-display
starts each on a display of its own, as each test run has, where the close key is the first key
sent; --unsettled-keyboard leaves out the key sent first on each display, which keeps later keys
from changing the key map (openbox retakes its key bindings on each change); --fresh presses
and closes as soon as the window is seen mapped, where otherwise it is first at its place with
the keyboard focus; --busy runs N busy loops beside, to widen races. For each start still
running, --report writes what was seen: the window's state, the threads' stacks, and whether a
second request was acted on.
"""

import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_e2e_test as e2e  # noqa: E402

NEEDS_WINDOW_MANAGER = ("enter-alt-f4", "alt-f4", "key-only", "chain", "press-alt-f4", "wmctrl",
                        "close-box", "remap")
WAYS = ("message", "no-press", "press-message", "one-client", "held", "sent-click",
        "enter-message") + NEEDS_WINDOW_MANAGER


def run(*argv):
    return subprocess.run(argv, env=e2e.DESK.env(), stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=60).stdout


def one_client(running, x, y):
    """Press, release and WM_DELETE_WINDOW written on one connection, sent in one flush."""
    from Xlib import X, protocol
    from Xlib.ext import xtest
    display = e2e.DESK.x()
    window = display.create_resource_object("window", running.window)
    display.screen().root.warp_pointer(x, y)
    xtest.fake_input(display, X.ButtonPress, 1)
    xtest.fake_input(display, X.ButtonRelease, 1)
    message = protocol.event.ClientMessage(
        window=window, client_type=display.intern_atom("WM_PROTOCOLS"),
        data=(32, [display.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    display.flush()


def start_fresh():
    """The program, its window taken as soon as it is mapped: not yet placed nor focused."""
    running = e2e.RunningProgram(library_path=e2e.OPTIONS.library_path,
                                 program_env=e2e.OPTIONS.program_env)

    def window():
        running.check_alive()
        return [window for window in e2e.DESK.windows_named(e2e.CAPTION)
                if e2e.DESK.xdotool("getwindowpid", str(window)).strip() ==
                str(running.process.pid)]
    running.window = e2e.wait_until(window, "the window mapped")[0]
    return running


def close_box(running):
    """The middle of the frame's close box: the rightmost of the small square windows along the
    top of the frame (openbox's default layout has the close box last)."""
    display = e2e.DESK.x()
    root = display.screen().root
    frame = display.create_resource_object("window", running.window)
    while frame.query_tree().parent.id != root.id:
        frame = frame.query_tree().parent
    frame_top = frame.get_geometry().y
    boxes = []

    def walk(window):
        for child in window.query_tree().children:
            size = child.get_geometry()
            if child.get_attributes().map_state == 2 and 8 <= size.width == size.height <= 32:
                origin = root.translate_coords(child, 0, 0)
                if origin.y - frame_top < 40:
                    boxes.append((origin.x + size.width // 2, origin.y + size.height // 2))
            walk(child)
    walk(frame)
    if not boxes:
        e2e.fail("no close box on the frame")
    return max(boxes)


def ask_to_close(running, way):
    x, y = running.point("Button1")
    xdotool = e2e.DESK.xdotool
    if way == "message":
        running.click("Button1")
        running.close_by_window_manager()
    elif way == "no-press":
        running.close_by_window_manager()
    elif way == "press-message":
        xdotool("mousemove", str(x), str(y), "mousedown", "1")
        running.close_by_window_manager()
        xdotool("mouseup", "1")
    elif way == "one-client":
        one_client(running, x, y)
    elif way == "held":
        xdotool("mousemove", str(x), str(y), "mousedown", "1")
        running.close_by_window_manager()
        time.sleep(0.3)
        xdotool("mouseup", "1")
    elif way == "sent-click":
        xdotool("mousemove", str(x), str(y))
        xdotool("click", "--window", str(running.window), "1")
        running.close_by_window_manager()
    elif way == "enter-message":
        xdotool("key", "Return")
        running.close_by_window_manager()
    elif way == "enter-alt-f4":
        xdotool("key", "Return", "alt+F4")
    elif way == "alt-f4":
        running.click("Button1")
        xdotool("key", "alt+F4")
    elif way == "key-only":
        xdotool("key", "alt+F4")
    elif way == "chain":
        xdotool("mousemove", str(x), str(y), "click", "1", "key", "alt+F4")
    elif way == "press-alt-f4":
        xdotool("mousemove", str(x), str(y), "mousedown", "1", "key", "alt+F4", "mouseup", "1")
    elif way == "wmctrl":
        running.click("Button1")
        run("wmctrl", "-i", "-c", hex(running.window))
    elif way == "remap":
        running.click("Button1")
        subprocess.Popen(["xmodmap", "-e", "keycode 255 = F35"], env=e2e.DESK.env(),
                         stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        xdotool("key", "alt+F4")
    elif way == "close-box":
        box_x, box_y = close_box(running)
        xdotool("mousemove", str(x), str(y), "click", "1",
                "mousemove", str(box_x), str(box_y), "click", "1")


def report_loss(running, folder, start):
    """Writes what is seen of a program that did not act on the close request."""
    pid = running.process.pid
    window = str(running.window)
    lines = [f"start {start}, pid {pid}, window {window}"]
    lines.append(run("xwininfo", "-id", window))
    lines.append(run("xprop", "-id", window, "WM_STATE", "_NET_WM_STATE", "WM_PROTOCOLS"))
    lines.append(run("xprop", "-root", "_NET_ACTIVE_WINDOW"))
    with open(f"/proc/{pid}/status") as status:
        lines += [line.rstrip() for line in status if line.startswith(("State", "Threads"))]
    lines.append("trace: " + repr(running.trace()))
    lines.append(run("gdb", "-p", str(pid), "-batch", "-ex", "thread apply all bt"))
    # A second request, then (if still running) a click, which the trace would show.
    running.close_by_window_manager()
    try:
        running.process.wait(timeout=3)
        lines.append("a second WM_DELETE_WINDOW ended it")
    except subprocess.TimeoutExpired:
        lines.append("a second WM_DELETE_WINDOW did not end it")
        try:
            running.click("Button1")
            time.sleep(1)
            lines.append("trace after a further click: " + repr(running.trace()))
        except AssertionError as error:
            lines.append(f"no further click: {error}")
    lines.append("standard error:\n" + running.stderr())
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, f"loss-{start}-{pid}.txt"), "w") as file:
        file.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--control-table", required=True)
    parser.add_argument("--runs", type=int, default=120)
    parser.add_argument("--way", choices=WAYS, default="message")
    parser.add_argument("--alt-f4", dest="way", action="store_const", const="alt-f4",
                        help="the same as --way alt-f4")
    parser.add_argument("--no-press", dest="way", action="store_const", const="no-press",
                        help="the same as --way no-press")
    parser.add_argument("--window-manager", action="store_true")
    parser.add_argument("--new-window-manager", action="store_true")
    parser.add_argument("--new-display", action="store_true")
    parser.add_argument("--unsettled-keyboard", action="store_true")
    parser.add_argument("--fresh", action="store_true")
    parser.add_argument("--busy", type=int, default=0)
    parser.add_argument("--program-env", action="append", default=[])
    parser.add_argument("--report")
    options = parser.parse_args()
    e2e.OPTIONS.program = options.program
    e2e.OPTIONS.program_env = options.program_env
    e2e.read_control_table(options.control_table)
    busy = [subprocess.Popen([sys.executable, "-c", "while True: pass"])
            for _ in range(options.busy)]
    framed = options.window_manager or options.way in NEEDS_WINDOW_MANAGER

    def new_desk():
        e2e.DESK = e2e.Desk(settle_keyboard=not options.unsettled_keyboard)
        e2e.DESK.start()
        if framed and not options.new_window_manager:
            e2e.DESK.start_window_manager()
    new_desk()
    try:
        lost = pressed = 0
        for start in range(1, options.runs + 1):
            if options.new_display and start > 1:
                e2e.tearDownModule()
                new_desk()
            if framed and options.new_window_manager:
                e2e.DESK.stop_window_manager()
                e2e.DESK.start_window_manager()
            running = start_fresh() if options.fresh else e2e.RunningProgram.on_simulator()
            ask_to_close(running, options.way)
            try:
                running.process.wait(timeout=e2e.WAIT_SECONDS)
            except subprocess.TimeoutExpired:
                lost += 1
                print(f"start {start}: still running", flush=True)
                if options.report:
                    report_loss(running, options.report, start)
            running.stop()
            # The press counts where the button's call was made before the end.
            pressed += running.trace()[:1] == [e2e.FIRST_CALLS["Button1"]]
        print(f"{options.way}: {lost} of {options.runs} close requests not acted on "
              f"({pressed} with the button's call made)")
    finally:
        e2e.tearDownModule()
        for process in busy:
            process.kill()
            process.wait()


if __name__ == "__main__":
    main()
