#!/usr/bin/env bash
# The real program started as from a root shell on a desktop: no session bus and no
# XDG_RUNTIME_DIR. It says nothing on standard error, and ends with status 0 when closed as a user
# closes it. In a sanitized build this also holds the leak check to the suppressions in
# tools/lsan-suppressions.txt, which a library's one-time allocation must not break.
set -euo pipefail
program=$1
# shellcheck source=display_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/display_session.sh"

start_display
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR
# The toolkit's runtime folder then goes to the temporary folder, here one of the test's own.
export TMPDIR=$work
# The window manager closes the window on Alt+F4 as a desktop does.
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done

timeout 60 "$program" 2>"$work/err" &
program_pid=$!
pids+=($program_pid)
await_window
# Alt+F4 again until the program has gone: the window manager may not have taken the window yet.
running() { case "$(ps -o stat= -p "$program_pid")" in "" | Z*) return 1 ;; esac; }
for _ in $(seq 20); do
    running || break
    xdotool windowactivate --sync "$window" key alt+F4 2>/dev/null || true
    for _ in $(seq 5); do running && sleep 0.1; done
done
status=0
wait "$program_pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$work/err")"
echo "PASS: closed with status 0"
[ ! -s "$work/err" ] || fail "wrote to standard error: $(cat "$work/err")"
runtime=$work/runtime-$(id -un)
[ "$(stat -c '%a %u' "$runtime")" = "700 $(id -u)" ] ||
    fail "$runtime: $(stat -c '%a %u' "$runtime" 2>&1)"
echo "PASS: nothing on standard error; the runtime folder private to the user"
