#!/usr/bin/env python3
"""Writes the program's icon file from the XPM picture that the Qt window draws its icon from.

    win32/make_program_icon.py qt/program_icon.cpp win32/program_icon.ico

The picture is the first string array of the source file in XPM form, one character per pixel,
with "None" for transparent pixels. The icon holds one image in 16 colours (4 bits per pixel)
with its transparency mask, as the resource compiler takes it. Run it again whenever the picture
changes; the build uses the file committed beside this script.
"""

import re
import struct
import sys


def read_xpm(source_text):
    array = source_text[source_text.index("[] = {") :]
    strings = re.findall(r'"((?:[^"\\]|\\.)*)"', array)
    width, height, colour_count, per_pixel = (int(word) for word in strings[0].split()[:4])
    if per_pixel != 1:
        raise SystemExit("only one character per pixel is supported")
    colours = {}
    for line in strings[1 : 1 + colour_count]:
        key, rest = line[0], line[1:].split()
        value = rest[rest.index("c") + 1]
        colours[key] = None if value.lower() == "none" else int(value.lstrip("#"), 16)
    rows = strings[1 + colour_count : 1 + colour_count + height]
    if len(rows) != height or any(len(row) != width for row in rows):
        raise SystemExit("the picture's rows don't match its size")
    return width, height, colours, rows


def icon_bytes(width, height, colours, rows):
    palette = sorted({rgb for rgb in colours.values() if rgb is not None})
    if len(palette) > 16:
        raise SystemExit("more than 16 colours")
    palette += [0] * (16 - len(palette))
    index = {key: (palette.index(rgb) if rgb is not None else 0) for key, rgb in colours.items()}

    colour_stride = (width * 4 + 31) // 32 * 4
    mask_stride = (width + 31) // 32 * 4
    colour_rows, mask_rows = [], []
    for row in reversed(rows):  # bitmaps are stored bottom-up
        pixels = bytearray(colour_stride)
        mask = bytearray(mask_stride)
        for x, key in enumerate(row):
            pixels[x // 2] |= index[key] << (0 if x % 2 else 4)
            if colours[key] is None:
                mask[x // 8] |= 0x80 >> (x % 8)
        colour_rows.append(bytes(pixels))
        mask_rows.append(bytes(mask))

    # The image's height counts the colour bitmap and the mask together.
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 4, 0,
                         (colour_stride + mask_stride) * height, 0, 0, 16, 0)
    quads = b"".join(struct.pack("<BBBB", rgb & 0xFF, (rgb >> 8) & 0xFF, rgb >> 16, 0)
                     for rgb in palette)
    image = header + quads + b"".join(colour_rows) + b"".join(mask_rows)

    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 16, 0, 1, 4, len(image),
                        6 + 16)
    return directory + entry + image


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as source:
        picture = read_xpm(source.read())
    with open(sys.argv[2], "wb") as icon:
        icon.write(icon_bytes(*picture))


if __name__ == "__main__":
    main()
