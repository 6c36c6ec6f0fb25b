# shellcheck shell=bash
# Sourced by the tests that run the real program on an X display of their own: a work folder and
# the processes started in the background (their ids added to pids), both gone at exit.
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# Starts an X server on a free display and points DISPLAY at it.
start_display() {
    local starter display_pipe
    starter=$(dirname "${BASH_SOURCE[0]}")/../../desk/xvfb_display.sh
    exec {display_pipe}< <(exec "$starter" -screen 0 1024x768x24 2>/dev/null)
    pids+=($!)
    read -r -t 10 -u "$display_pipe" DISPLAY || fail "Xvfb named no display"
    exec {display_pipe}<&-
    export DISPLAY
    # One key before any client runs: the first key sent through XTEST changes the key map, and
    # a window manager retaking its key bindings then would miss a close key.
    xdotool key shift
}

# Waits up to ten seconds for the program's window and leaves its id in window.
await_window() {
    window=$(timeout 10 xdotool search --sync --name '^ZEMBRA dll example$' | head -n 1) ||
        fail "no window"
}
