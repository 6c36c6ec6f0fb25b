#!/usr/bin/env python3
"""The picture of the Windows window, drawn by the real program under Wine, for
./dev screenshot-windows: ROOT BUILD OUTPUT."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

root, build, output = sys.argv[1:]
sys.path.insert(0, os.path.join(root, "desk"))
from wine_desk import WineDesk, wait_until, windows_path  # noqa: E402
from PIL import ImageGrab  # noqa: E402

# The buttons clicked, by caption, found where the control reader sees them.
clicks = ["QOpenZembra", "QCheckSupplyVoltage", "AGet", "AGetProgList"]

work = tempfile.mkdtemp(prefix="zembra-screenshot-")
desk = WineDesk(os.path.join(work, "desk"), os.path.join(build, "tests", "win32",
                                                          "wine-prefix-template"))
try:
    desk.start(os.path.join(build, "tests", "bin", "control_reader.exe"))
    folder = os.path.join(desk.folder, "program")
    os.makedirs(folder)
    shutil.copy2(os.path.join(build, "bin", "zembra_dll_example.exe"), folder)
    shutil.copy2(os.path.join(build, "bin", "zembra.dll"), folder)
    trace = os.path.join(desk.folder, "trace.txt")
    open(trace, "w").close()
    program = desk.start_wine([os.path.join(folder, "zembra_dll_example.exe")],
                              {"ZEMBRA_SIM_TRACE": windows_path(trace)},
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def shown():
        if program.poll() is not None:
            sys.exit(f"dev screenshot-windows: the program exited ({program.returncode})")
        window = desk.reader.window()
        return window if window and window["visible"] else None
    window = wait_until(shown, "the window")
    buttons = {control["text"]: control for control in desk.reader.controls()
               if control["class"] == "Button"}
    for caption in clicks:
        button = buttons[caption]
        x = window["client_left"] + button["left"] + button["width"] // 2
        y = window["client_top"] + button["top"] + button["height"] // 2
        desk.xdotool("mousemove", str(x), str(y), "click", "1")
    desk.xdotool("mousemove", "0", "0")

    def labels_filled():
        texts = {control["text"] for control in desk.reader.controls()}
        return "Returned value: 1388" in texts and "1, 001234" in texts
    wait_until(labels_filled, "both readouts filled")
    with open(trace) as lines:
        calls = [line.split()[0] for line in lines]
    if calls != clicks:
        sys.exit(f"dev screenshot-windows: the calls were {calls}")
    # The labels are drawn right after their last change.
    time.sleep(0.5)
    box = (window["left"], window["top"], window["left"] + window["width"],
           window["top"] + window["height"])
    os.makedirs(os.path.dirname(output), exist_ok=True)
    ImageGrab.grab(bbox=box, xdisplay=desk.display).save(output)
    print(f"dev screenshot-windows: wrote {output} ({window['width']}x{window['height']})")
finally:
    desk.stop()
    shutil.rmtree(work, ignore_errors=True)
