#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a screensaver program for a test, between the screensaver and the program, and writes
# down how it went, since the screensaver keeps its children's statuses to itself:
#   exit-recorder.sh LOG PROGRAM [ARGUMENT...]
# appends "started PID WINDOW" (WINDOW from XSCREENSAVER_WINDOW) and, once PROGRAM ends,
# "ended PID STATUS" to LOG. A SIGTERM for the recorder is passed on to the program.
log=$1
shift
child=
trap '[[ -z "$child" ]] || kill -TERM "$child" 2>/dev/null' TERM INT
"$@" &
child=$!
echo "started $child ${XSCREENSAVER_WINDOW:-none}" >>"$log"
# A trapped signal ends the first wait early; the second gets the program's own status.
wait "$child"
status=$?
if kill -0 "$child" 2>/dev/null || ((status > 128)); then
    wait "$child"
    status=$?
fi
echo "ended $child $status" >>"$log"
exit "$status"
