#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Where a session bus runs, a screen reader reads the window through AT-SPI: with the
# accessibility bus enabled, the program's tree holds a text object with the memo's text.
#   accessibility-e2e.sh PATH_TO_SKEINWELL
set -euo pipefail
program=$1
source "$(dirname "$0")/../../../scripts/test-lib.sh"
start_xsession
# A session bus of this test's own, as a desktop session has one; the accessibility bus is
# started on it on demand, and enabled as a screen reader enables it.
eval "$(dbus-launch --sh-syntax)"
at_exit 'kill "$DBUS_SESSION_BUS_PID" 2>/dev/null'
dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null
a11y=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress | tr -d ' ')

"$program" >"$XSESSION_DIR/program-output.log" 2>&1 &
pid=$!
wait_for_window Skeinwell >/dev/null

# The program's connection is the one on the accessibility bus whose root is an application
# named Skeinwell.
call() { dbus-send --bus="$a11y" --print-reply=literal --reply-timeout=2000 --dest="$@"; }
texts=""
for ((try = 0; try < 50; try++)); do
    [[ -z "$texts" ]] || break
    sleep 0.2
    for name in $(call org.freedesktop.DBus / org.freedesktop.DBus.ListNames | grep -o ':[0-9.]*'); do
        [[ $(call "$name" /org/a11y/atspi/accessible/root org.freedesktop.DBus.Properties.Get \
            string:org.a11y.atspi.Accessible string:Name 2>/dev/null) == *Skeinwell* ]] || continue
        # Breadth first through the tree, reading every text object.
        queue=(/org/a11y/atspi/accessible/root)
        while ((${#queue[@]})); do
            path=${queue[0]}
            queue=("${queue[@]:1}")
            if [[ $(call "$name" "$path" org.a11y.atspi.Accessible.GetRoleName) == *text* ]]; then
                texts+=$(call "$name" "$path" org.a11y.atspi.Text.GetText int32:0 int32:-1)$'\n'
            fi
            queue+=($(call "$name" "$path" org.a11y.atspi.Accessible.GetChildren |
                grep -o '/org/a11y/atspi/accessible/[0-9a-z]*' || true))
        done
    done
done

echo "$texts" >"$XSESSION_DIR/texts-read.txt"
# Every line of the memo, as every program's tests expect them.
while IFS= read -r line; do
    check "a screen reader reads \"$line\"" grep -qF -- "$line" "$XSESSION_DIR/texts-read.txt"
done < <(grep . "$(dirname "$0")/../../common/tests/memo-lines.txt")
close_window Skeinwell "$pid"
finish "$XSESSION_DIR/texts-read.txt" "$XSESSION_DIR/program-output.log"
