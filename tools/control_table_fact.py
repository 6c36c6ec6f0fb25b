#!/usr/bin/env python3
"""Prints a fact of the control table for ./dev screenshot: TABLE caption gives the window's
caption, TABLE ENTRY_POINT the place on the client area (left, top, width, height) of the button
that calls it."""
import json
import sys

table = json.load(open(sys.argv[1]))
if sys.argv[2] == "caption":
    print(table["window"]["caption"])
    sys.exit()
controls = {control["name"]: control for control in table["controls"]}
button = next(c for c in controls.values() if c.get("entryPoint") == sys.argv[2])
left, top = button["place"]["left"], button["place"]["top"]
if button["parent"]:
    left += controls[button["parent"]]["place"]["left"]
    top += controls[button["parent"]]["place"]["top"]
print(left, top, button["place"]["width"], button["place"]["height"])
