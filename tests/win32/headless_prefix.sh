#!/usr/bin/env bash
# headless_prefix.sh start|stop PREFIX: the Wine prefix of the window's in-process tests.
#
# Wine creates windows without a display only with its null display driver, which a prefix
# chooses for all its programs; the console tests' prefix ($WINEPREFIX, as ./dev test-windows
# sets it) has none, so that a message box there returns at once. start makes PREFIX afresh as
# a copy of that one (booting it when there is none to copy) with the null driver chosen, and
# keeps its Wine server running; stop ends that server.
set -euo pipefail
action=$1
prefix=$(realpath -m "$2") # Wine takes only a full path
export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY

case "$action" in
start)
    (export WINEPREFIX=$prefix; wineserver -k && wineserver -w) </dev/null >/dev/null 2>&1 || true
    rm -rf "$prefix"
    source=${WINEPREFIX:-}
    if [ -n "$source" ] && [ -f "$source/system.reg" ]; then
        # Without what the users' temporary folders hold: the console tests write files there
        # and remove them while this copies, which cp took for an error.
        mkdir -p "$prefix"
        tar -C "$source" --exclude='./drive_c/users/*/Temp/*' -cf - . | tar -C "$prefix" -xf -
    fi
    export WINEPREFIX=$prefix
    mkdir -p "$prefix"
    # Every Wine process here has its standard streams detached: the server and the helper
    # processes it starts with the first program would keep CTest's output pipes open.
    [ -f "$prefix/system.reg" ] || wine wineboot -i </dev/null >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
    # The desktop takes its driver when it is made: the server is started afresh, and the
    # helpers with it, for the tests to find running.
    wineserver -k </dev/null >/dev/null 2>&1 || true
    wineserver -w </dev/null >/dev/null 2>&1 || true
    wineserver -p </dev/null >/dev/null 2>&1
    wine wineboot </dev/null >/dev/null 2>&1
    ;;
stop)
    WINEPREFIX=$prefix wineserver -k </dev/null >/dev/null 2>&1 || true
    ;;
*)
    echo "usage: $0 start|stop PREFIX" >&2
    exit 2
    ;;
esac
