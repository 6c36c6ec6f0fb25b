#!/usr/bin/env bash
# The real program on a library that runs the event loop inside QOpenZembra for six seconds, on a
# desktop under openbox, driven by real keys: Enter starts the call; meanwhile Tab moves to
# QGetPins, Space and Enter press it and Alt+F4 asks the window to close. QGetPins would end the
# process with status 7, so a clean end with status 0, once the call has returned and not before,
# shows that no key made a call and that the close was held until the call returned.
set -euo pipefail
program=$1
misbehaving_folder=$2
# shellcheck source=display_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/display_session.sh"

start_display
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done

LD_LIBRARY_PATH=$misbehaving_folder ZEMBRA_MISBEHAVE=QOpenZembra=pump-messages:6000,QGetPins=exit:7 \
    timeout 60 "$program" 2>"$work/err" &
program_pid=$!
pids+=($program_pid)
running() { case "$(ps -o stat= -p "$program_pid")" in "" | Z*) return 1 ;; esac; }
await_window
xdotool windowactivate --sync "$window"
sleep 0.5

# The focus starts on QOpenZembra; QGetPins is eleven Tabs on.
started=$(date +%s.%N)
xdotool key Return
sleep 0.5
xdotool key --delay 30 Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab space Return
xdotool key alt+F4
sleep 1
running || fail "the program ended during the call (status $(wait "$program_pid"; echo $?)): $(cat "$work/err")"
xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable' ||
    fail "the window closed during the call"
echo "PASS: the window still open while the call runs"

status=0
wait "$program_pid" || status=$?
ended=$(date +%s.%N)
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "wrote to standard error: $(cat "$work/err")"
awk -v a="$started" -v b="$ended" 'BEGIN { exit !(b - a >= 6) }' ||
    fail "ended before the call returned"
echo "PASS: no key made a call; closed with status 0 once the call returned"
