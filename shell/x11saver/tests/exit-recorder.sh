#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a screensaver program for a test, between the screensaver and the program, and writes
# down how it went, since the screensaver keeps its children's statuses to itself:
#   exit-recorder.sh LOG PROGRAM [ARGUMENT...]
# appends "started PID WINDOW" (WINDOW from XSCREENSAVER_WINDOW) and, once PROGRAM ends,
# "ended PID STATUS" to LOG. A SIGTERM or SIGINT for the recorder is passed on to the program
# as SIGTERM; the recorder ends with the program's status once the program has ended.
log=$1
shift
child='' stopped=''
forward() { [[ -z "$child" ]] || kill -TERM "$child" 2>/dev/null; }
trap 'stopped=1; forward' TERM INT
# The status is taken by a watcher that takes no notice of either signal, so that its wait is
# never cut short: bash's wait, cut short by a trap while the program ends by itself (as when
# the screensaver's window goes away the moment the screensaver signals us), can lose the
# status and report -1. The watcher also outlives a recorder killed outright. The program
# starts with the signals' default actions again.
exec {watcher}< <(
    trap '' TERM INT
    (
        trap - TERM INT
        exec "$@"
    ) &
    program=$!
    echo "started $program ${XSCREENSAVER_WINDOW:-none}" >>"$log"
    echo "$program"
    wait "$program"
    status=$?
    echo "ended $program $status" >>"$log"
    echo "$status"
)
# A read cut short by a signal took nothing from the pipe (each line is written at once, and
# the signal comes while read waits), so it is read again; 1 is the pipe's end.
read_from_watcher() {
    local cut_short
    while true; do
        read -r "$1" <&"$watcher" && return 0
        cut_short=$?
        ((cut_short > 128)) || return 1
    done
}
read_from_watcher child || exit 1
# A signal that came before the program's id was known is passed on now.
[[ -z "$stopped" ]] || forward
status=
read_from_watcher status || true
exit "${status:-1}"
