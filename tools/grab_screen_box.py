#!/usr/bin/env python3
"""Saves a box of an X display as a picture: DISPLAY LEFT TOP WIDTH HEIGHT OUTPUT."""
import sys
from PIL import ImageGrab

display, left, top, width, height, output = sys.argv[1:]
left, top, width, height = map(int, (left, top, width, height))
ImageGrab.grab(bbox=(left, top, left + width, top + height), xdisplay=display).save(output)
