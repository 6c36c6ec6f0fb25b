#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest: Wine's own diagnostics off unless WINEDEBUG says
# otherwise, and the program's CR LF line ends turned into LF, so that CTest reads its output
# (GoogleTest's list of tests among it) as it would a native program's.
#
# Wine 8.0's own Unix side now and then dies of SIGSEGV while a program's process is ending
# (in ntdll.so, a thread torn down while it waits on the server), more often on a busy machine.
# The program has finished by then. A fault of the program itself never ends that way: Wine
# turns it into a Windows exception and an exit status of its own. So the program is run once
# more when, and only when, Wine's process was killed by SIGSEGV.
set -uo pipefail
export WINEDEBUG=${WINEDEBUG:--all}
segfault=$((128 + 11))
wine "$@" | tr -d '\r'
status=$?
if [ "$status" -eq "$segfault" ]; then
    echo "wine-run.sh: Wine crashed (SIGSEGV) as $1 ended; running it once more" >&2
    wine "$@" | tr -d '\r'
    status=$?
fi
exit "$status"
