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
