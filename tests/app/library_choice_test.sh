#!/usr/bin/env bash
# The program loads the library it means and no other: what the loader would find through an empty
# LD_LIBRARY_PATH entry (in the working directory or a subfolder the loader tries) is never
# loaded, and a first candidate the loader can't use is refused by name, saying why, rather than
# passed over.
set -euo pipefail
program=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/alone" "$work/vendor32" "$work/cwd/tls"
cp "$program" "$work/alone/"
alone="$work/alone/$(basename "$program")"
# The working directory holds the simulator, which must not be taken.
cp "$(dirname "$program")/libzembra.so" "$work/cwd/libzembra.so"
cp "$(dirname "$program")/libzembra.so" "$work/cwd/tls/libzembra.so"
# A 32-bit ELF shared object's header, padded to the size the loader reads.
{ printf '\177ELF\001\001\001'; head -c 9 /dev/zero; printf '\003\000\003\000\001'; head -c 1003 /dev/zero; } \
    >"$work/vendor32/libzembra.so"

# Runs the program in the working directory with LD_LIBRARY_PATH set; leaves its status in $status.
run() {
    status=0
    (cd "$work/cwd" && LD_LIBRARY_PATH="$1" QT_QPA_PLATFORM=offscreen timeout 5 "$alone" \
        >"$work/out" 2>"$work/err") || status=$?
}

# A folder of 32-bit libraries first: refused by name, never the working directory's instead.
run "$work/vendor32:"
[ "$status" -eq 1 ] || fail "32-bit first: exit status $status, expected 1: $(cat "$work/err")"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "32-bit first: expected one line: $(cat "$work/err")"
grep -qx "zembra_dll_example: cannot load the programmer library $work/vendor32/libzembra.so: it is built for i386 (32-bit), not x86_64 (64-bit)" "$work/err" ||
    fail "32-bit first: unexpected message: $(cat "$work/err")"
echo "PASS: $(cat "$work/err")"

# Empty entries alone: nothing is searched but the program's folder, which holds no library.
for search_path in ":" "::"; do
    run "$search_path"
    [ "$status" -eq 1 ] || fail "LD_LIBRARY_PATH='$search_path': exit status $status, expected 1"
    grep -q "no such file in $work/alone; empty and relative entries of LD_LIBRARY_PATH are never searched" \
        "$work/err" || fail "LD_LIBRARY_PATH='$search_path': unexpected message: $(cat "$work/err")"
done
echo "PASS: $(cat "$work/err")"
