"""An X display and a Wine of their own, for driving a Windows program as a person would.

A WineDesk is one Xvfb display (its number chosen by Xvfb, -displayfd), one Wine prefix copied
from a booted template and one Wine server, all private to the run. Everything started here runs
in a session of its own and is killed outright if the driver dies (setpriv --pdeathsig), so a
timed-out run leaves no display, server or program behind. A ControlReader is the control
reader program (control_reader.exe) kept running under the same server, answering questions
about the windows on the display.
"""

import fcntl
import os
import re
import shutil
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import WAIT_SECONDS, DesktopSession, fail, wait_until  # noqa: E402,F401

SCREEN = "1280x1024x24"
# Controls are laid out for 120 dpi; at that resolution their places are the table's.
DPI = 120


def windows_path(path):
    """The path as a Windows program under Wine names it: Wine's drive Z: is the Unix root."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


# Wine's own Unix side sometimes dies of SIGSEGV while a program's process is ending, after the
# program has finished; a fault of the program itself ends as a Windows exception instead.
WINE_CRASH = -signal.SIGSEGV


class WineCrashed(Exception):
    """Wine itself, not the program, crashed as the program ended."""


def boot_template(template, log):
    """Boots a Wine prefix at template once, headless, with the display resolution set; several
    runs may ask at once, so the first boots it under a lock and the rest wait for it."""
    os.makedirs(os.path.dirname(template), exist_ok=True)
    with open(template + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if os.path.exists(os.path.join(template, "system.reg")):
            return
        booting = template + ".booting"
        shutil.rmtree(booting, ignore_errors=True)
        os.makedirs(booting)
        env = wine_env(booting, display=None)
        options = dict(env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                       start_new_session=True)
        subprocess.run(["wineserver", "-p"], check=False, **options)
        try:
            subprocess.run(["wine", "wineboot", "-i"], check=True, timeout=120, **options)
            for key in (r"HKCU\Control Panel\Desktop",
                        r"HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts"):
                subprocess.run(["wine", "reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD",
                                "/d", str(DPI), "/f"], check=True, timeout=60, **options)
            # Without a window manager on the display, a managed window is waited for in vain
            # (two seconds) whenever it is hidden; Wine then places and focuses windows itself.
            subprocess.run(["wine", "reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v",
                            "Managed", "/d", "N", "/f"], check=True, timeout=60, **options)
        finally:
            # The server writes the registry out as it stops.
            subprocess.run(["wineserver", "-k"], check=False, **options)
            subprocess.run(["wineserver", "-w"], check=False, timeout=60, **options)
        os.rename(booting, template)


# Fonts that Windows keeps in its Fonts folder and Debian's fonts-wine holds where this Wine does
# not look for them: Marlett, which draws the frame's buttons, and the bitmap MS Sans Serif for
# 96 and 120 dpi, which the registry already names. Without them a window asking for MS Sans
# Serif is given a wider TrueType face.
WINE_FONTS_FOLDER = "/usr/share/wine/fonts"
WINDOWS_FONTS = ("marlett.ttf", "sserife.fon", "sseriff.fon")
BITMAP_FONTS = ("sserife.fon", "sseriff.fon")


def copy_prefix(template, prefix, bitmap_fonts=True):
    """A prefix of its own, quickly: Windows' folder is hard-linked (nothing here writes into
    it), the registry and everything else copied; Windows' own fonts put in its Fonts folder,
    without the bitmap MS Sans Serif unless bitmap_fonts, as on a system lacking it."""
    shutil.copytree(template, prefix, symlinks=True,
                    ignore=lambda folder, names: ["windows"] if folder.endswith("drive_c") else [])
    shutil.copytree(os.path.join(template, "drive_c", "windows"),
                    os.path.join(prefix, "drive_c", "windows"), symlinks=True,
                    copy_function=os.link)
    fonts = os.path.join(prefix, "drive_c", "windows", "Fonts")
    for name in WINDOWS_FONTS:
        if not bitmap_fonts and name in BITMAP_FONTS:
            continue
        target = os.path.join(fonts, name)
        if not os.path.exists(target):
            shutil.copy2(os.path.join(WINE_FONTS_FOLDER, name), target)


def wine_env(prefix, display):
    """A clean environment for Wine: nothing of the caller's desktop, programmer or tracer."""
    env = {name: value for name, value in os.environ.items()
           if not name.startswith(("ZEMBRA_", "WINE", "DBUS_", "AT_SPI", "WAYLAND_", "QT_"))
           and name not in ("DISPLAY", "XAUTHORITY", "LD_LIBRARY_PATH", "LD_PRELOAD")}
    env.update(WINEPREFIX=prefix, WINEDEBUG="-all",
               # No offer to install Wine's .NET and HTML engines.
               WINEDLLOVERRIDES="mscoree=;mshtml=")
    if display:
        env["DISPLAY"] = display
    return env


class WineDesk(DesktopSession):
    def __init__(self, folder, template, bitmap_fonts=True):
        """folder is this run's own (emptied first); template the booted prefix to copy;
        bitmap_fonts whether the prefix has the bitmap MS Sans Serif (copy_prefix)."""
        super().__init__()
        self.folder = folder
        self.template = template
        self.bitmap_fonts = bitmap_fonts
        self.reader = None

    def start(self, reader_program):
        try:
            self._start(reader_program)
        except BaseException:
            self.stop()
            raise

    def _start(self, reader_program):
        missing = [tool for tool in ("Xvfb", "xdotool", "setpriv", "wine", "wineserver")
                   if not shutil.which(tool)]
        if not os.path.isdir(WINE_FONTS_FOLDER):
            missing.append(WINE_FONTS_FOLDER)
        if missing:
            fail("missing: " + ", ".join(missing) +
                 " (Debian packages xvfb xdotool util-linux wine wine32:i386 fonts-wine)")
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        with open(os.path.join(self.folder, "boot.log"), "w") as log:
            boot_template(self.template, log)
        self.prefix = os.path.join(self.folder, "prefix")
        copy_prefix(self.template, self.prefix, self.bitmap_fonts)

        with open(os.path.join(self.folder, "xvfb.log"), "w") as log:
            self.start_xvfb(["-dpi", str(DPI), "-screen", "0", SCREEN],
                            wine_env(self.prefix, None), log)

        # The server of this prefix, in the foreground so that it is ours to stop; every Wine
        # process of the run connects to it and goes when it goes.
        self.server = self.start_process(["wineserver", "-f", "-p"], env=self.env(),
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Wine's own services start with the first program and keep its standard streams, so
        # the first is one whose streams lead nowhere: no pipe of ours is then held open.
        first = self.start_wine([reader_program, "quit"], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        first.wait(timeout=60)
        self.reader = ControlReader(self, reader_program)

    def set_dpi(self, dpi):
        """The display resolution the programs started from now on see."""
        subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                        "/t", "REG_DWORD", "/d", str(dpi), "/f"], env=self.env(),
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True, timeout=60)

    def env(self, **settings):
        env = wine_env(self.prefix, self.display)
        env.update(settings)
        return env

    def start_wine(self, argv, settings=None, **options):
        options.setdefault("stdin", subprocess.DEVNULL)
        return self.start_process(["wine", *argv], env=self.env(**(settings or {})), **options)

    def stop(self):
        if self.reader is not None:
            self.reader.close()
            self.reader = None
        if self.display:
            # Every client of this prefix's server, then the server.
            subprocess.run(["wineserver", "-k"], env=self.env(), stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        self.stop_processes()
        shutil.rmtree(self.folder, ignore_errors=True)


_FIELD = re.compile(r'(\w+)=("(?:[^"\\]|\\.)*"|\S+)')


def _unquote(value):
    return re.sub(r'\\x([0-9A-F]{2})|\\(.)',
                  lambda m: chr(int(m.group(1), 16)) if m.group(1) else m.group(2), value[1:-1])


def parse_record(line):
    """One line of the reader's answer: its kind and its fields, numbers as int."""
    kind, _, rest = line.partition(" ")
    fields = {}
    for name, value in _FIELD.findall(rest):
        if value.startswith('"'):
            value = _unquote(value)
        elif re.fullmatch(r"-?\d+", value):
            value = int(value)
        fields[name] = value
    fields["kind"] = kind
    return fields


class ControlReader:
    """control_reader.exe running under the desk's Wine server, asked one command at a time."""

    def __init__(self, desk, program):
        self._process = desk.start_wine([program], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        text=True, bufsize=1)

    def ask(self, command):
        """The records of the answer, one dict per line."""
        self._process.stdin.write(command + "\n")
        self._process.stdin.flush()
        records = []
        while True:
            line = self._process.stdout.readline()
            if not line:
                fail(f"the control reader ended while answering {command!r}")
            line = line.rstrip("\r\n")
            if line == "end":
                return records
            if line != "none":
                records.append(parse_record(line))

    def window(self):
        found = self.ask("window")
        return found[0] if found else None

    def controls(self):
        return self.ask("controls")

    def fonts(self):
        """Each control's font as its program has it: by handle, the face the font maps to and
        its cell height (face "" for a control without a font of its own)."""
        records = self.ask("fonts")
        errors = [record.get("what", "") for record in records if record["kind"] != "font"]
        if errors or not records:
            fail("the control reader could not read the fonts: " + "; ".join(errors))
        return {record["hwnd"]: record for record in records}

    def names(self):
        """Each control's name as a screen reader has it over MSAA, by handle; None where the
        control's object gave no name."""
        names = {}
        for record in self.ask("names"):
            if record["kind"] == "name":
                names[record["hwnd"]] = record["text"]
        return names

    def focus(self):
        found = self.ask("focus")
        return found[0]["hwnd"] if found else None

    def boxes(self):
        """Each message box shown, with its children under "children"."""
        boxes = []
        for record in self.ask("boxes"):
            if record["kind"] == "box":
                record["children"] = []
                boxes.append(record)
            else:
                boxes[-1]["children"].append(record)
        return boxes

    def put_on_clipboard(self, text):
        if not self.ask(f"clipboard {text}"):
            fail(f"could not put {text!r} on the clipboard")

    def close_window(self):
        return bool(self.ask("close"))

    def peak_working_set(self, windows_pid):
        found = self.ask(f"memory {windows_pid}")
        return found[0]["peak_working_set"] if found else None

    def close(self):
        try:
            self._process.stdin.write("quit\n")
            self._process.stdin.close()
            self._process.wait(timeout=3)
        except (OSError, subprocess.TimeoutExpired):
            pass
        self._process.stdout.close()
