#!/usr/bin/env bash
# The real program on a desktop with no session bus, closed as a user closes it: it ends with
# status 0. In a sanitized build this also holds the leak check to the suppressions in
# tools/lsan-suppressions.txt, which a library's one-time allocation must not break.
set -euo pipefail
program=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

exec {display_pipe}<> <(:)
Xvfb -displayfd "$display_pipe" -nolisten tcp -screen 0 1024x768x24 >/dev/null 2>&1 &
pids+=($!)
read -r -t 10 -u "$display_pipe" display || fail "Xvfb named no display"
export DISPLAY=":$display"
unset DBUS_SESSION_BUS_ADDRESS
# The window manager closes the window on Alt+F4 as a desktop does.
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done

timeout 60 "$program" 2>"$work/err" &
program_pid=$!
pids+=($program_pid)
window=$(timeout 10 xdotool search --sync --name '^ZEMBRA dll example$' | head -n 1) ||
    fail "no window"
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
