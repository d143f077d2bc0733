#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The screensaver program under the real xscreensaver daemon in Xvfb. xscreensaver runs no
# programs as root, so it runs under a user id no process has, with a HOME of the test's own
# whose ~/.xscreensaver lists our program alone. Activated, it fills the screen with our
# frames; -deactivate, a key press and relative pointer motion each end our program with 0;
# with two RandR monitors each one gets a program of its own; and with options written as
# xscreensaver's settings write them from skeinwell.xml, it draws what they say.
#   xscreensaver-e2e.sh PATH_TO_PROGRAM PATH_TO_SKEINWELL_XML
set -euo pipefail
program=$(realpath "$1") xml=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../scripts/test-lib.sh"
source "$here/saver-checks.sh"
command -v xscreensaver >/dev/null || {
    echo "xscreensaver is not installed (bash scripts/setup.sh installs it)" >&2
    exit 1
}

# The saver's user reads and runs everything from here: nothing under a folder of root's alone.
saver_home=$(mktemp -d)
chmod 755 "$saver_home"
at_exit 'rm -rf "$saver_home"'
free_uid saver_uid
cp "$program" "$here/exit-recorder.sh" "$saver_home/"
events=$saver_home/events.log
# write_settings [OPTION...]: our program alone in the list, with OPTIONs after --root.
write_settings() {
    cat >"$saver_home/.xscreensaver" <<EOF
timeout: 8:00:00
cycle: 0
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
mode: one
selected: 0
programs: $saver_home/exit-recorder.sh $events $saver_home/skeinwell --root $* \\n
EOF
}
write_settings
touch "$events"
chown -R "$saver_uid:$saver_uid" "$saver_home"

start_xscreensaver() {
    xscreensaver_log=$saver_home/xscreensaver-$1.log
    setpriv --reuid="$saver_uid" --regid="$saver_uid" --clear-groups \
        env HOME="$saver_home" xscreensaver --no-splash --verbose \
        >"$xscreensaver_log" 2>&1 &
    xscreensaver_pid=$!
    # It answers commands once it has read its settings and watches the screen.
    wait_for_start xscreensaver "$xscreensaver_pid" "$xscreensaver_log" \
        xscreensaver_answers
}
xscreensaver_answers() { xscreensaver-command -time >/dev/null 2>&1; }
stop_xscreensaver() {
    kill "$xscreensaver_pid" 2>/dev/null || true
    wait "$xscreensaver_pid" 2>/dev/null || true
}

# The programs started since the last call, one "PID WINDOW" a line, once COUNT of them run;
# waits up to 15 s.
events_seen=0
wait_for_programs() {
    local count=$1 i started
    for ((i = 0; i < 150; i++)); do
        started=$(tail -n +"$((events_seen + 1))" "$events" | awk '$1 == "started" {print $2, $3}')
        if [[ -n "$started" && $(wc -l <<<"$started") -ge $count ]]; then
            echo "$started"
            return 0
        fi
        sleep 0.1
    done
    echo "  $count programs did not start in 15 s" >&2
    return 1
}
# Polls for the screen to be all ours: every pixel a faded line colour, each line drawn.
wait_for_full_screen() {
    local geometry=$1 i
    for ((i = 0; i < 30; i++)); do
        only_faded_colours root "$geometry" >/dev/null && draws_every_line root "$geometry" &&
            return 0
        sleep 0.3
    done
    only_faded_colours root "$geometry"
}
# Ends the saver one WAY, polling with a limit: xscreensaver can take a while to send SIGTERM
# after unblanking, and for a moment after it blanks it takes no notice of the keyboard and
# the pointer (so that the key that ran -activate cannot wake it), so a key or a motion is
# sent again each second until it wakes. Then every program in PIDS must have ended with 0.
end_and_wait() {
    local way=$1 pid i line
    shift
    for ((i = 0; i < 300; i++)); do
        if ((i % 10 == 0)) && { ((i == 0)) || [[ $way != -deactivate ]]; } &&
            xscreensaver-command -time 2>/dev/null | grep -q 'screen blanked'; then
            end_by "$way"
        fi
        for pid in "$@"; do
            grep -q "^ended $pid " "$events" || {
                sleep 0.1
                continue 2
            }
        done
        break
    done
    for pid in "$@"; do
        line=$(grep "^ended $pid " "$events" || true)
        if [[ -z "$line" ]]; then
            echo "  program $pid still ran after 30 s"
            return 1
        fi
        [[ "$line" == "ended $pid 0" ]] || {
            echo "  $line"
            return 1
        }
    done
}
# The geometry of window ID as WxH+X+Y, from the root's corner.
geometry_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {printf "%dx%d+%d+%d\n", w, h, x, y}'
}
# Each way of ending the saver, once activated.
end_by() {
    case $1 in
    -deactivate) xscreensaver-command -deactivate >/dev/null ;;
    "a key press") xdotool key a ;;
    "relative pointer motion") xdotool mousemove_relative -- 40 30 ;;
    esac
}
# Activates the saver and sees the screen filled by COUNT programs: their "PID WINDOW" lines
# in STARTED.
blank() {
    local count=$1 geometry=$2
    xscreensaver-command -activate >/dev/null || true
    STARTED=$(wait_for_programs "$count") || STARTED=
    events_seen=$(wc -l <"$events")
    check "activated: $count program(s) started by xscreensaver" \
        test "$(grep -c . <<<"$STARTED")" -eq "$count"
    check "activated: the whole screen shows our frames" wait_for_full_screen "$geometry"
}
# Ends the saver one WAY, and sees every program of STARTED end with 0.
wake() {
    local way=$1
    if [[ -z "$STARTED" ]]; then
        check "$way ends the program with 0" false
        return 0
    fi
    # shellcheck disable=SC2046 # the ids are words
    check "$way ends the program with 0" end_and_wait "$way" $(cut -d' ' -f1 <<<"$STARTED")
    events_seen=$(wc -l <"$events")
}

# --- one monitor ------------------------------------------------------------------------------
start_xsession 800x600
start_xscreensaver one-monitor
for way in -deactivate "a key press" "relative pointer motion"; do
    CHECK_PREFIX="one monitor: " blank 1 800x600+0+0
    CHECK_PREFIX="one monitor: " wake "$way"
done
stop_xscreensaver
stop_xsession

# --- two RandR monitors -----------------------------------------------------------------------
start_xsession 1280x480
set_monitors 640x480+0+0 640x480+640+0
start_xscreensaver two-monitors
CHECK_PREFIX="two monitors: " blank 2 1280x480+0+0
geometries=$(for window in $(cut -d' ' -f2 <<<"$STARTED"); do geometry_of "$window"; done | sort)
check "two monitors: each program has a window covering its monitor ($(echo $geometries))" \
    test "$(echo $geometries)" == "640x480+0+0 640x480+640+0"
halves_differ() {
    [[ "$(import -window root -crop 640x480+0+0 rgb:- | md5sum)" != \
        "$(import -window root -crop 640x480+640+0 rgb:- | md5sum)" ]]
}
check "two monitors: each shows a picture of its own" halves_differ
CHECK_PREFIX="two monitors: " wake -deactivate
stop_xscreensaver
stop_xsession

# --- options from skeinwell.xml ---------------------------------------------------------------
# As the settings dialog writes them: a number's arg with its value, an option's arg-set.
options=$(python3 -c '
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
lines = next(n for n in root.iter("number") if n.get("id") == "lines")
trail = next(o for o in root.iter("option") if o.get("id") == "shortest")
print(lines.get("arg").replace("%", "7"), trail.get("arg-set"))
' "$xml")
check "the options from skeinwell.xml are --lines 7 --trail shortest" \
    test "$options" == "--lines 7 --trail shortest"
write_settings "$options"
chown "$saver_uid:$saver_uid" "$saver_home/.xscreensaver"
start_xsession 800x600
start_xscreensaver options
xscreensaver-command -activate >/dev/null || true
STARTED=$(wait_for_programs 1) || STARTED=
events_seen=$(wc -l <"$events")
seven=(00FF00 800080 FFFF00 00FFFF FF0000 1E90FF FF8C00)
# Lime once faded by 224/256 (#00DF00) shows that fade at work.
showing_seven() {
    local i
    for ((i = 0; i < 30; i++)); do
        draws_full_colours root 800x600+0+0 "${seven[@]}" 00DF00 >/dev/null && break
        sleep 0.3
    done
    draws_full_colours root 800x600+0+0 "${seven[@]}" 00DF00 &&
        only_faded_colours root 800x600+0+0 224 "${seven[@]}"
}
check "$options: seven lines' colours, faded by 224/256, fill the screen" showing_seven
wake -deactivate
stop_xscreensaver

finish "$saver_home"/xscreensaver-*.log "$events"
