# ./dev bench-windows [--runs N] (also the second half of ./dev bench): the Windows program's
# start-up, memory, size and clicks under Wine, each against a floor built the same way. Sourced
# by ./dev, which provides $root, the package lists, ensure_packages and build.
#
# Builds a Release build for 32-bit Windows into build-release-windows/ (or
# $ZEMBRA_BENCH_WINDOWS_BUILD) and prints one markdown table, also written to bench.md there.
# Everything runs in an Xvfb display, Wine prefix and Wine server of the bench's own
# (desk/wine_desk.py), at 120 dpi.
#
#   start-up      process start ("wine program.exe") until the window is mapped on the display,
#                 watched from outside; against bench_native_controls.exe (bench/windows/), a
#                 window that creates the same 25 native controls from the control table, of the
#                 same classes, styles, places and font, and does nothing else; and against
#                 bare_window.exe, one window with one label, of the same place, size and font.
#                 All three carry the same manifest (themed common controls) and are built with
#                 the same compiler and options. The median of N runs each (15 unless told
#                 otherwise), interleaved, the order turning each run; the first run of each is
#                 not counted.
#   peak memory   the peak working set of the same runs, read just before the window is closed
#   size          the executables as built, and without their symbols
#   click to call an XTEST button release on QSetPins until the call's line is in the simulator's
#                 trace, 200 clicks a run over 3 runs; against bare_window.exe --button, one
#                 button that calls QSetPins of the same zembra.dll

# shellcheck shell=bash disable=SC2154 # root and the package lists come from ./dev

ensure_packages "${windows_build_packages[@]}" "${wine_packages[@]}" python3-xlib

bench_windows_runs=15
while [ $# -gt 0 ]; do
    case "$1" in
    --runs)
        if [ $# -lt 2 ] || ! [[ "$2" =~ ^[1-9][0-9]*$ ]]; then
            usage
        fi
        bench_windows_runs=$2
        shift 2
        ;;
    *) usage ;;
    esac
done

bench_windows_folder=$(realpath -m "${ZEMBRA_BENCH_WINDOWS_BUILD:-$root/build-release-windows}")
BUILD_TARGETS="zembra_dll_example zembra control_reader bare_window bench_native_controls" build \
    "$bench_windows_folder" -DZEMBRA_BUILD_APP=OFF -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake"

/usr/bin/python3 "$root/tools/bench_windows.py" "$root" "$bench_windows_folder" \
    "$bench_windows_runs"
