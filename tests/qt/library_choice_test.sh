#!/usr/bin/env bash
# The programs load the libraries they mean and no other.
# - libzembra.so: what the loader would find through an empty LD_LIBRARY_PATH entry (in the
#   working directory or a subfolder the loader tries) is never loaded, and a first candidate the
#   loader can't use is refused by name, saying why, rather than passed over.
# - Every other library: with empty or relative LD_LIBRARY_PATH entries, the window and
#   zembra_replay start again without them, saying so in one line, so that libraries planted in
#   the working directory under the names of their own libraries (Qt, the C++ runtime) and of one
#   the programmer library needs are never loaded. Each plant writes a mark when loaded.
set -euo pipefail
window=$1
replay=$2
compiler=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/alone" "$work/vendor32" "$work/vendor" "$work/cwd/tls"
cp "$window" "$work/alone/"
alone="$work/alone/$(basename "$window")"
# The working directory holds the simulator, which must not be taken.
cp "$(dirname "$window")/libzembra.so" "$work/cwd/libzembra.so"
cp "$(dirname "$window")/libzembra.so" "$work/cwd/tls/libzembra.so"
# A 32-bit ELF shared object's header, padded to the size the loader reads.
{ printf '\177ELF\001\001\001'; head -c 9 /dev/zero; printf '\003\000\003\000\001'; head -c 1003 /dev/zero; } \
    >"$work/vendor32/libzembra.so"

# Builds a shared library from C source on standard input: build_library OUTPUT ARGUMENT...
build_library() {
    local output=$1
    shift
    "$compiler" -x c - -x none -shared -fPIC -nodefaultlibs -lc -o "$output" "$@" ||
        fail "cannot build $output"
}

# A library that, when loaded, appends its name to $work/marks.
plant_source() {
    cat <<EOF
#include <fcntl.h>
#include <unistd.h>
__attribute__((constructor)) static void mark(void) {
    int file = open("$work/marks", O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (file >= 0) { write(file, "$1\n", sizeof "$1"); close(file); }
}
EOF
}

# A plant for one of a program's own libraries that works as the real one: it defines the same
# symbol versions, so the loader accepts it, and depends on the real one by its full path, which
# then provides every symbol. So the program runs on, as it would with a planted library made to
# go unnoticed. One for each library a program names itself.
plant_library_of() {
    local name=$1 real=$2
    [ -e "$work/cwd/$name" ] && return 0
    readelf -V --wide "$real" | sed -n '/Index:/{/Flags: BASE/d;s/.*Name: \(.*\)/\1 { };/p}' \
        >"$work/$name.map"
    echo 'local { local: *; };' >>"$work/$name.map"
    echo 'void real_library(void) {}' |
        build_library "$work/real-$name" -Wl,-soname,"$real"
    plant_source "$name" |
        build_library "$work/cwd/$name" -Wl,-soname,"$name" -Wl,--version-script="$work/$name.map" \
            -Wl,--no-as-needed "$work/real-$name"
}
for program in "$window" "$replay"; do
    while read -r name real; do
        case $name in libc.so.*|ld-linux*|lib*san.so.*) continue ;; esac
        plant_library_of "$name" "$real"
    done < <(ldd "$program" | sed -n 's/^\s*\(\S*\) => \(\/\S*\) .*/\1 \2/p' |
        grep -F -f <(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1 /p'))
done
# The vendor's library, which needs a library of its own beside it (and lacks the entry points,
# so the programs refuse it once it is loaded). It notes the search path it was loaded under, and
# whether the restart mark was left in the environment.
echo 'void helper(void) {}' | build_library "$work/vendor/libvendor_helper.so" \
    -Wl,-soname,libvendor_helper.so
cat <<EOF | build_library "$work/vendor/libzembra.so" -L"$work/vendor" -lvendor_helper
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
void helper(void);
__attribute__((constructor)) static void note(void) {
    const char* path = getenv("LD_LIBRARY_PATH");
    int file = open("$work/loaded-under", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0)
        return;
    if (path)
        write(file, path, strlen(path));
    if (getenv("ZEMBRA_LIBRARY_PATH_RESTART"))
        write(file, " and the restart mark", 21);
    close(file);
    helper();
}
EOF
plant_source libvendor_helper.so | build_library "$work/cwd/libvendor_helper.so"
echo "planted: $(cd "$work/cwd" && ls | tr '\n' ' ')"
echo QCloseZembra >"$work/session.trace"

# Runs a program in the working directory with LD_LIBRARY_PATH set; leaves its status in $status.
# Further arguments are set in the environment too.
run() {
    local program=$1 search_path=$2
    shift 2
    local arguments=()
    [ "$program" = "$replay" ] && arguments=("$work/session.trace")
    status=0
    rm -f "$work/marks" "$work/loaded-under"
    (cd "$work/cwd" && env LD_LIBRARY_PATH="$search_path" QT_QPA_PLATFORM=offscreen "$@" \
        timeout 5 "$program" "${arguments[@]}" >"$work/out" 2>"$work/err") || status=$?
}

# A folder of 32-bit libraries first: refused by name, never the working directory's instead.
run "$alone" "$work/vendor32:"
[ "$status" -eq 1 ] || fail "32-bit first: exit status $status, expected 1: $(cat "$work/err")"
[ "$(sed -n 2p "$work/err")" = "zembra_dll_example: cannot load the programmer library $work/vendor32/libzembra.so: it is built for i386 (32-bit), not x86_64 (64-bit)" ] ||
    fail "32-bit first: unexpected message: $(cat "$work/err")"
echo "PASS: $(sed -n 2p "$work/err")"

# Empty entries alone: nothing is searched but the program's folder, which holds no library.
for search_path in ":" "::"; do
    run "$alone" "$search_path"
    [ "$status" -eq 1 ] || fail "LD_LIBRARY_PATH='$search_path': exit status $status, expected 1"
    grep -q "no such file in $work/alone\$" "$work/err" ||
        fail "LD_LIBRARY_PATH='$search_path': unexpected message: $(cat "$work/err")"
done
echo "PASS: $(sed -n 2p "$work/err")"

# The plants, with the vendor's folder in LD_LIBRARY_PATH as a full entry. Each case: the
# search path ("@" for the vendor's folder) and the entries named as ignored (none: no line).
cases=(
    ":@|\"\""
    "@:|\"\""
    "build/bin/trace:@|build/bin/trace"
    ".;@|."
    "@::..|\"\", .."
    "@|"
)
declare -A status_of=(["$window"]=1 ["$replay"]=2)
declare -A name_of=(["$window"]=zembra_dll_example ["$replay"]=zembra_replay)
for program in "$window" "$replay"; do
    name=${name_of[$program]}
    for case in "${cases[@]}"; do
        search_path=${case%%|*}
        search_path=${search_path//@/$work/vendor}
        ignored=${case#*|}
        what="$name, LD_LIBRARY_PATH='$search_path'"
        run "$program" "$search_path"
        [ ! -e "$work/marks" ] || fail "$what: loaded from the working directory: $(cat "$work/marks")"
        [ "$status" -eq "${status_of[$program]}" ] ||
            fail "$what: exit status $status, expected ${status_of[$program]}: $(cat "$work/err")"
        [ "$(cat "$work/loaded-under" 2>/dev/null)" = "$work/vendor" ] ||
            fail "$what: the vendor's library was loaded under LD_LIBRARY_PATH='$(cat "$work/loaded-under" 2>/dev/null)'"
        refusal="the programmer library $work/vendor/libzembra.so lacks the entry points: QOpenZembra,"
        if [ -n "$ignored" ]; then
            [ "$(wc -l <"$work/err")" -eq 2 ] || fail "$what: expected two lines: $(cat "$work/err")"
            [ "$(head -n 1 "$work/err")" = "$name: ignoring relative entries of LD_LIBRARY_PATH, so that a library is not loaded from the working directory: $ignored" ] ||
                fail "$what: unexpected first line: $(cat "$work/err")"
        else
            [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$what: expected one line: $(cat "$work/err")"
        fi
        grep -qF "$refusal" "$work/err" || fail "$what: unexpected message: $(cat "$work/err")"
    done
    echo "PASS: $name: nothing planted was loaded; $(head -n 1 "$work/err")"

    # Started again and still with such entries: one line and the refusal, not a third start.
    run "$program" ":$work/vendor" ZEMBRA_LIBRARY_PATH_RESTART=1
    [ ! -e "$work/marks" ] || fail "$name marked as started again: loaded $(cat "$work/marks")"
    [ "$status" -eq "${status_of[$program]}" ] ||
        fail "$name marked as started again: exit status $status: $(cat "$work/err")"
    [ "$(cat "$work/err")" = "$name: LD_LIBRARY_PATH still has relative entries after starting again without them; not starting" ] ||
        fail "$name marked as started again: unexpected message: $(cat "$work/err")"
    echo "PASS: $(cat "$work/err")"
done
