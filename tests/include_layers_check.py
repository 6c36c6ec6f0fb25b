#!/usr/bin/python3
"""Checks that every include between the program's folders runs down the layers: a folder
includes only from the folders below it, so no circle can form and no lower layer learns of a
higher one.

    include_layers_check.py SOURCE_ROOT
"""

import pathlib
import re
import sys

# Each folder and the folders it may include from.
BELOW = {
    "text": set(),
    "device": {"text"},
    "process": {"device", "text"},
    "trace_line": {"device", "text"},
    "trace_file": {"text", "trace_line"},
    "commands": {"device", "text"},
    "simulator": {"device", "text", "trace_file", "trace_line"},
    "tracer": {"device", "text", "trace_file", "trace_line"},
    "replay": {"device", "process", "text", "trace_line"},
    "window": {"commands", "device", "text"},
    "qt": {"window", "commands", "device", "process", "text"},
    "win32": {"window", "commands", "device", "text"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z0-9_]+)/', re.M)


def upward_includes(root):
    for folder, allowed in BELOW.items():
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp", ".in", ".rc"):
                continue
            for included in INCLUDE.findall(path.read_text(errors="replace")):
                if included != folder and included not in allowed:
                    yield f"{path.relative_to(root)} includes from {included}/"


def main():
    root = pathlib.Path(sys.argv[1])
    missing = [folder for folder in BELOW if not (root / folder).is_dir()]
    if missing:
        sys.exit(f"include_layers_check: no folder {', '.join(missing)} in {root}")
    wrong = list(upward_includes(root))
    for line in wrong:
        print(line)
    sys.exit(1 if wrong else 0)


if __name__ == "__main__":
    main()
