#!/usr/bin/env bash
# The program as started from the shell: it finds its library only beside itself, and without
# it exits at once with one line naming the library and the reason.
set -euo pipefail
program=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

# Its RUNPATH is the program's own folder and nothing else: no "." and no empty entry.
runpath=$(readelf -d "$program" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
[ "$runpath" = '$ORIGIN' ] || fail "RUNPATH is '$runpath'"
readelf -d "$program" | grep -q '(RPATH)' && fail "has an RPATH"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Alone in a folder, with a libzembra.so in the working directory that must not be taken.
mkdir "$work/alone" "$work/cwd"
cp "$program" "$work/alone/"
cp "$(dirname "$program")/libzembra.so" "$work/cwd/"
status=0
(cd "$work/cwd" && env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen timeout 10 \
    "$work/alone/$(basename "$program")" >"$work/out" 2>"$work/err") || status=$?
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "expected one line on standard error, got: $(cat "$work/err")"
grep -q 'cannot load the programmer library libzembra.so: libzembra.so: cannot open shared object file' "$work/err" ||
    fail "unexpected message: $(cat "$work/err")"
[ ! -s "$work/out" ] || fail "wrote to standard output: $(cat "$work/out")"
echo "PASS: $(cat "$work/err")"

# An empty or relative entry of LD_LIBRARY_PATH would make the loader search the working
# directory; the library found there is refused, not loaded.
for search_path in ":" "/nonexistent:" "." "../cwd"; do
    status=0
    (cd "$work/cwd" && LD_LIBRARY_PATH="$search_path" QT_QPA_PLATFORM=offscreen timeout 10 \
        "$work/alone/$(basename "$program")" >"$work/out" 2>"$work/err") || status=$?
    [ "$status" -eq 1 ] || fail "LD_LIBRARY_PATH='$search_path': exit status $status, expected 1"
    grep -q 'not loaded from the working directory' "$work/err" ||
        fail "LD_LIBRARY_PATH='$search_path': unexpected message: $(cat "$work/err")"
done
echo "PASS: $(cat "$work/err")"

# A full entry is the way to name another library, and is taken.
status=0
(cd / && LD_LIBRARY_PATH="$work/cwd" QT_QPA_PLATFORM=offscreen timeout 3 \
    "$work/alone/$(basename "$program")" >"$work/out" 2>"$work/err") || status=$?
[ "$status" -eq 124 ] || fail "LD_LIBRARY_PATH='$work/cwd': exit status $status, expected to keep running: $(cat "$work/err")"
echo "PASS: a full LD_LIBRARY_PATH entry is taken"

# With no display to open, one line says so and the program exits with status 1: no abort, no
# core. A display number that no server holds stands for a display that does not answer.
number=200
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
for display in "" ":$number"; do
    if [ -n "$display" ]; then without=(-u WAYLAND_DISPLAY DISPLAY="$display")
    else without=(-u WAYLAND_DISPLAY -u DISPLAY); fi
    status=0
    env -u LD_LIBRARY_PATH "${without[@]}" QT_QPA_PLATFORM=xcb timeout 10 "$program" \
        >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 1 ] || fail "DISPLAY '$display': exit status $status, expected 1: $(cat "$work/err")"
    [ "$(wc -l <"$work/err")" -eq 1 ] ||
        fail "DISPLAY '$display': expected one line on standard error, got: $(cat "$work/err")"
    grep -q "^zembra_dll_example: cannot open a display.*$display" "$work/err" ||
        fail "DISPLAY '$display': unexpected message: $(cat "$work/err")"
done
echo "PASS: $(cat "$work/err")"
