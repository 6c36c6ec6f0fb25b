#!/usr/bin/env bash
# The real program started with standard error closed, through the tracer, which writes its lines
# to standard error: they must not land in whatever file takes descriptor 2 next (here the
# simulator's trace), and the window must go on answering.
set -euo pipefail
program=$1
bin=$(dirname "$program")
# shellcheck source=display_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/display_session.sh"

# Waits up to ten seconds for a command to succeed.
await() {
    for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
    return 1
}

start_display

LD_LIBRARY_PATH="$bin/traced" ZEMBRA_TRACE_TARGET="$bin/libzembra.so" \
    ZEMBRA_SIM_TRACE="$work/simulator.trace" "$program" 2>&- &
pids+=($!)
await_window
lines() { [ "$(wc -l <"$work/simulator.trace" 2>/dev/null || echo 0)" -ge "$1" ]; }

# Enter clicks the first button, QOpenZembra, twice: each a call the simulator records.
for count in 1 2; do
    xdotool windowfocus --sync "$window" key Return
    await lines "$count" || fail "call $count not made; the trace holds: $(cat "$work/simulator.trace")"
done
expected=$'QOpenZembra -1\nQOpenZembra -1'
[ "$(cat "$work/simulator.trace")" = "$expected" ] ||
    fail "the simulator's trace holds more than its own lines: $(cat "$work/simulator.trace")"
echo "PASS: with standard error closed the window answers and the simulator's trace is its own"
