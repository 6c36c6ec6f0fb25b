#!/usr/bin/env bash
# Starts the X server of the tests, ./dev bench and ./dev screenshot: Xvfb with the arguments
# given (such as -screen 0 1280x1024x24) on the first free display, taking no TCP connections and
# never resetting. The script becomes the server, so that its process id is the server's, and
# writes the display (":N") in one line to standard output once the server takes connections;
# everything the server says goes to standard error. From bash:
#
#   exec {fd}< <(exec desk/xvfb_display.sh -screen 0 1280x1024x24 2>xvfb.log)
#   xvfb=$!
#   read -r -t 10 -u "$fd" display || echo "Xvfb didn't start" >&2
set -eu
exec Xvfb -displayfd 3 -noreset -nolisten tcp "$@" 3> >(read -r number && echo ":$number") >&2
