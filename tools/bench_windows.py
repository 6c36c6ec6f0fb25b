#!/usr/bin/env python3
"""Start-up, memory, size and click timings of the Windows program under Wine, for
./dev bench-windows: ROOT BUILD RUNS."""
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

root, build, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
sys.path.insert(0, os.path.join(root, "desk"))
from wine_desk import WineDesk, wait_until, windows_path  # noqa: E402
from Xlib import X, display  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

CAPTION = "ZEMBRA dll example"
CLICKS = 200
CLICK_RUNS = 3
binaries = os.path.join(build, "bin")
test_binaries = os.path.join(build, "tests", "bin")  # the control reader and the bare window
floor_binaries = os.path.join(build, "bench", "windows")  # the program with the same controls
started = time.monotonic()

work = tempfile.mkdtemp(prefix="zembra-bench-windows-")
desk = WineDesk(os.path.join(work, "desk"),
                os.path.join(build, "tests", "win32", "wine-prefix-template"))


def install(name, program, built=binaries):
    folder = os.path.join(desk.folder, name)
    os.makedirs(folder)
    shutil.copy2(os.path.join(built, program), folder)
    shutil.copy2(os.path.join(binaries, "zembra.dll"), folder)
    return os.path.join(folder, program)


def wait_for_map(x, process, seconds=20):
    """Waits for a window of the caption to be mapped; the time it was seen."""
    deadline = time.perf_counter() + seconds
    while time.perf_counter() < deadline:
        while x.pending_events():
            event = x.next_event()
            if event.type == X.MapNotify:
                seen = time.perf_counter()
                try:
                    name = event.window.get_wm_name()
                except Exception:
                    continue  # gone already
                if name == CAPTION:
                    return seen
        if process.poll() is not None:
            sys.exit(f"dev bench-windows: the program exited ({process.returncode})")
        select.select([x.fileno()], [], [], 0.05)
    sys.exit("dev bench-windows: no window was mapped")


def close(process):
    desk.reader.close_window()
    process.wait(timeout=20)
    wait_until(lambda: desk.reader.window() is None, "the window gone")


def start_up(program, arguments=()):
    """Milliseconds from process start to the window mapped, and the peak working set (KiB)."""
    x = display.Display(desk.display)
    root_window = x.screen().root
    root_window.change_attributes(event_mask=X.SubstructureNotifyMask)
    x.sync()
    begun = time.perf_counter()
    process = desk.start_wine([program, *arguments], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    mapped = wait_for_map(x, process)
    x.close()
    window = wait_until(desk.reader.window, "the window")
    peak = desk.reader.peak_working_set(window["pid"])
    close(process)
    return (mapped - begun) * 1000, peak / 1024


def click_to_call(program, arguments=()):
    """Microseconds from each button release to the call's line in the trace."""
    trace = os.path.join(desk.folder, "click-trace.txt")
    open(trace, "w").close()
    process = desk.start_wine([program, *arguments], {"ZEMBRA_SIM_TRACE": windows_path(trace)},
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = wait_until(lambda: (lambda w: w if w and w["visible"] else None)(
        desk.reader.window()), "the window")
    [button] = [c for c in desk.reader.controls()
                if c["class"] == "Button" and c["text"] == "QSetPins"]
    x = display.Display(desk.display)
    xtest.fake_input(x, X.MotionNotify, x=window["client_left"] + button["left"] +
                     button["width"] // 2,
                     y=window["client_top"] + button["top"] + button["height"] // 2)
    x.sync()
    times = []
    size = 0
    for _ in range(CLICKS):
        xtest.fake_input(x, X.ButtonPress, 1)
        x.sync()
        time.sleep(0.01)
        begun = time.perf_counter()
        xtest.fake_input(x, X.ButtonRelease, 1)
        x.sync()
        deadline = begun + 5
        while os.path.getsize(trace) == size:
            if time.perf_counter() > deadline:
                sys.exit("dev bench-windows: a click made no call")
        times.append((time.perf_counter() - begun) * 1e6)
        size = os.path.getsize(trace)
        # Apart far enough not to be taken for double clicks.
        time.sleep(0.03)
    x.close()
    close(process)
    with open(trace) as lines:
        calls = set(lines.read().splitlines())
    if calls != {"QSetPins 85"}:
        sys.exit(f"dev bench-windows: the clicks called {calls}")
    return times


def stripped_size(path):
    copy = os.path.join(work, "stripped.exe")
    subprocess.run(["i686-w64-mingw32-strip", "-o", copy, path], check=True)
    return os.path.getsize(copy)


def ratio(a, b):
    return f"{a / b:.2f}" if b else "—"


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


try:
    desk.start(os.path.join(test_binaries, "control_reader.exe"))
    tool = install("tool", "zembra_dll_example.exe")
    bare = install("bare", "bare_window.exe", test_binaries)
    floor = install("floor", "bench_native_controls.exe", floor_binaries)

    print(f"Start-up and peak memory under Wine in Xvfb {desk.display} ({runs} runs each)")
    programs = [("tool", tool), ("floor", floor), ("bare", bare)]
    for _, program in programs:
        start_up(program)  # filling the caches; not counted
    figures = {name: [] for name, _ in programs}
    for run in range(runs):
        turn = run % len(programs)
        for name, program in programs[turn:] + programs[:turn]:
            figures[name].append(start_up(program))
    start = {name: statistics.median(f[0] for f in runs_of) for name, runs_of in figures.items()}
    memory = {name: statistics.median(f[1] for f in runs_of) / 1024
              for name, runs_of in figures.items()}
    start_tool, start_floor, start_bare = start["tool"], start["floor"], start["bare"]
    memory_tool, memory_floor, memory_bare = memory["tool"], memory["floor"], memory["bare"]

    print(f"Click to call ({CLICK_RUNS} runs of {CLICKS} clicks each)")
    clicks = {"tool": [], "bare": []}
    for run in range(CLICK_RUNS):
        clicks["tool"] += click_to_call(tool)
        clicks["bare"] += click_to_call(bare, ["--button"])
    median_tool = statistics.median(clicks["tool"])
    median_bare = statistics.median(clicks["bare"])
    p99_tool = percentile(clicks["tool"], 0.99)
    p99_bare = percentile(clicks["bare"], 0.99)

    size_tool = os.path.getsize(tool) / 1024
    size_bare = os.path.getsize(bare) / 1024
    stripped_tool = stripped_size(tool) / 1024
    stripped_bare = stripped_size(bare) / 1024
    wine = subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout.strip()

    def met(value, limit):
        return "yes" if value <= limit else "**no**"
    table = f"""## Windows program under Wine: start-up, memory, size and clicks

{os.cpu_count()} cores, {wine}, Release build with MinGW-w64 (i686). Start-up and memory: the
median of {runs} runs, each run of the program interleaved with one of each baseline. Clicks:
{CLICK_RUNS * CLICKS} real X clicks (XTEST) each.

| Measure | zembra_dll_example.exe | Baseline | Ratio | Target | Met |
|---|---:|---:|---:|---|---|
| Start-up: process start to window mapped, Wine in Xvfb (ms) | {start_tool:.1f} | {start_floor:.1f} (the same 25 native controls, nothing else) | {ratio(start_tool, start_floor)} | ratio ≤ 1.05 | {met(start_tool / start_floor, 1.05)} |
| Peak working set of the same runs (MiB) | {memory_tool:.1f} | {memory_floor:.1f} (the same 25 native controls, nothing else) | {ratio(memory_tool, memory_floor)} | ratio ≤ 1.05 | {met(memory_tool / memory_floor, 1.05)} |
| Start-up, against a bare window (ms) | {start_tool:.1f} | {start_bare:.1f} (bare window, one label) | {ratio(start_tool, start_bare)} | — | — |
| Peak working set, against a bare window (MiB) | {memory_tool:.1f} | {memory_bare:.1f} (bare window, one label) | {ratio(memory_tool, memory_bare)} | — | — |
| Executable as built (KiB) | {size_tool:.0f} | {size_bare:.0f} (bare window) | {ratio(size_tool, size_bare)} | < 1024 KiB | {"yes" if size_tool < 1024 else "**no**"} |
| Executable without symbols (KiB) | {stripped_tool:.0f} | {stripped_bare:.0f} (bare window) | {ratio(stripped_tool, stripped_bare)} | — | — |
| Click to call, median (µs) | {median_tool:.0f} | {median_bare:.0f} (one plain button) | {ratio(median_tool, median_bare)} | — | — |
| Click to call, 99th percentile (µs) | {p99_tool:.0f} | {p99_bare:.0f} (one plain button) | {ratio(p99_tool, p99_bare)} | — | — |

The floor over the bare window, at start-up: {ratio(start_floor, start_bare)}, which the 25 native
controls cost as Wine makes them (each drop-down combo box's list a top-level X window).
"""
    with open(os.path.join(build, "bench.md"), "w") as out:
        out.write(table)
    print()
    print(table)
    print(f"Written to {os.path.join(build, 'bench.md')} in {time.monotonic() - started:.0f} s.")
finally:
    desk.stop()
    shutil.rmtree(work, ignore_errors=True)
