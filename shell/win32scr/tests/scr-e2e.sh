#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# skeinwell.scr under Wine in a real X server with a window manager, started as Windows starts
# a screensaver, looked at by saver_probe.exe and started in a window of saver_host.exe (both
# Windows programs of ours in the same Wine session). One case a run:
#   scr-e2e.sh CASE SKEINWELL.scr PROBE.exe HOST.exe WINE_PREFIX
#   CASE: saver | frame-rate | end-mouse | end-key | end-click | end-other | two-monitors |
#         display-change | preview | preview-orphan | settings | password | bad-arguments |
#         bad-preview
set -euo pipefail
case_name=$1 scr=$2 probe=$3 host=$4 prefix=$5
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$here/../../../scripts/wine-run.sh
source "$here/../../../scripts/test-lib.sh"

# A prefix keeps the monitors of the display it first ran on: two monitors get one of their own,
# and so does the change of the display's mode.
[[ $case_name == two-monitors || $case_name == display-change ]] && prefix=$prefix-$case_name
"$wine_run" "$prefix" --init
export WINEPREFIX=$(realpath -m "$prefix")
# One Wine session a test, tied to this test's X server: none may linger from before.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
case $case_name in
two-monitors) start_xsession 2048x768 ;;
display-change) start_xsession 1280x1024 ;;
*) start_xsession 1024x768 ;;
esac
at_exit 'wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true'
output=$XSESSION_DIR/scr-output.log

# The probe and the host are console programs: their lines end in CR LF. Where they check, they
# show what they found and their status is the verdict.
probe() { "$wine_run" "$prefix" "$probe" "$@" | tr -d "\r"; }
host() { "$wine_run" "$prefix" "$host" "$@" | tr -d "\r"; }
start_scr() { # start_scr ARGUMENTS...: sets pid
    "$wine_run" "$prefix" "$scr" "$@" >"$output" 2>&1 &
    pid=$!
}
# The screensaver full screen on COUNT monitors: a window on each, covering it, top-most
# and borderless, with the cursor hidden.
start_saver() {
    local count=$1
    start_scr /s
    if ! probe windows "$count" >"$XSESSION_DIR/windows.log"; then
        cat "$XSESSION_DIR/windows.log"
        check "$count window(s) appear, each covering its monitor" false
        finish "$output"
    fi
    # Wine sends the first WM_MOUSEMOVE once the window is under the cursor.
    sleep 1
}
# ends_within SECONDS STATUS WHAT: the .scr ends within SECONDS with STATUS after WHAT.
ends_within() {
    local seconds=$1 expected=$2 what=$3 status=0 ended
    wait_for_exit "$pid" "$seconds" || status=$?
    ended="it ended with $status"
    ((status == 124)) && ended="it still ran ${seconds} s later"
    check "$what ends it within ${seconds} s with status $expected ($ended)" \
        test "$status" -eq "$expected"
}
still_runs() {
    sleep 1
    check "$1 does not end it" kill -0 "$pid"
}
# The message box, from the X side: its text, then Return as a user presses it.
answer_box() {
    local box
    if ! box=$(wait_for_window Skeinwell 60); then
        check "a message box titled Skeinwell appears" false
        return 0
    fi
    probe box | tee "$XSESSION_DIR/box.log"
    xdotool windowactivate --sync "$box" key --clearmodifiers Return
}

case $case_name in
saver)
    start_saver 1
    cat "$XSESSION_DIR/windows.log"
    check "one window covers the screen, top-most and borderless, the cursor hidden" true
    check "one window covers the screen (X)" \
        bash -c 'xwininfo -root -tree | grep -q "\"Skeinwell\": (\"skeinwell.scr\" \"skeinwell.scr\")  1024x768+0+0"'
    check "no desktop pixel is left, and every pixel is a faded line colour" probe pixels
    captures=("$XSESSION_DIR/first.ppm" "$XSESSION_DIR/second.ppm")
    check "the screen captured twice, 1 s apart" probe fading "${captures[@]/#/Z:}"
    check_nothing_stale "no part of the screen is left stale" "${captures[@]}"
    probe post close
    ends_within 1 0 "WM_CLOSE"
    ;;
frame-rate)
    start_saver 1
    check "the frame rate holds" probe frames 12
    probe post close
    ends_within 1 0 "WM_CLOSE"
    ;;
end-mouse)
    start_saver 1
    probe post still-mouse
    still_runs "a WM_MOUSEMOVE without motion"
    xdotool mousemove_relative -- 2 -2
    still_runs "a move of 2 pixels"
    xdotool mousemove_relative -- 40 30
    ends_within 1 0 "moving the mouse by 40 pixels"
    ;;
end-key)
    start_saver 1
    xdotool key --clearmodifiers space
    ends_within 1 0 "a key press"
    ;;
end-click)
    start_saver 1
    xdotool click 1
    ends_within 1 0 "a mouse button"
    ;;
end-other)
    start_saver 1
    probe post deactivate
    ends_within 1 0 "WM_ACTIVATEAPP with false"
    start_saver 1
    probe post close
    ends_within 1 0 "WM_CLOSE"
    ;;
two-monitors)
    # Wine reads the monitors through Xinerama, which follows the RandR 1.5 monitors.
    set_monitors 1024x768+0+0 1024x768+1024+0
    "$wine_run" "$prefix" reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f \
        >/dev/null 2>&1
    start_saver 2
    cat "$XSESSION_DIR/windows.log"
    check "two windows, each covering its monitor" true
    check "no desktop pixel is left on either monitor, and they show different pictures" \
        probe pixels
    xdotool key --clearmodifiers space
    ends_within 1 0 "a key press"
    check "both windows went with it" \
        bash -c '! xwininfo -root -tree | grep -q "skeinwell.scr"'
    ;;
display-change)
    # In a Wine desktop of its own, which grows from 800 x 600 to 1024 x 768 while it runs, as
    # when the display's mode changes or a larger monitor takes over. The programs run in the
    # desktop report through it: each report is read to its end, and a probe's verdict is in
    # its lines. (What runs in the desktop first becomes its explorer, which outlives it and
    # would hold a report open: the screensaver is started first.)
    in_desktop() { "$wine_run" "$prefix" explorer /desktop=SkeinwellScr,800x600 "$@"; }
    desktop_probe() {
        in_desktop "$probe" "$@" 2>&1 | timeout 60 tr -d "\r" | tee -a "$XSESSION_DIR/probe.log" ||
            true
    }
    held() { grep -q "^ok: " <<<"$1" && ! grep -q "^FAILED: " <<<"$1"; }
    in_desktop "$scr" /s >"$output" 2>&1 &
    pid=$!
    wait_for_window "SkeinwellScr - Wine desktop" 60 >/dev/null
    # What the probe saw: the desktop as one monitor of SIZE, covered by one window.
    covered() { grep -qx "monitor=0,0,$1 windows_covering_it=1" <<<"$report"; }
    report=$(desktop_probe windows 1)
    check "one window covers the 800 x 600 desktop" covered 800x600
    check "the desktop grows to 1024 x 768" held "$(desktop_probe resize 1024 768)"
    # The windows follow at the next frame; a busy machine may run it late.
    for attempt in 1 2 3; do
        report=$(desktop_probe windows 1)
        covered 1024x768 && break
        sleep 0.5
    done
    check "one window covers it again, at 1024 x 768 (seen at look $attempt)" covered 1024x768
    check "no desktop pixel is left, and every pixel is a faded line colour" \
        held "$(desktop_probe pixels)"
    desktop_probe post close >/dev/null
    status=0
    wait_for_exit "$pid" 10 || status=$?
    check "closed, it ends and its desktop with it" test "$status" != 124
    output=$XSESSION_DIR/probe.log
    ;;
preview)
    check "the preview fills its parent and ends with it" host preview "$(winepath -w "$scr")"
    ;;
preview-orphan)
    check "the preview ends when its parent's process exits" \
        host preview-orphan "$(winepath -w "$scr")"
    ;;
settings)
    for arguments in "" /c -C; do
        CHECK_PREFIX="${arguments:-no arguments}: "
        # shellcheck disable=SC2086 # no arguments at all for the empty case
        start_scr $arguments
        answer_box
        check "the box says there are no settings" grep -q "text=Skeinwell has no settings" \
            "$XSESSION_DIR/box.log"
        ends_within 5 0 "Return"
    done
    CHECK_PREFIX="/c:HWND: "
    check "the box belongs to the given window" host settings "$(winepath -w "$scr")"
    ;;
password)
    check "/a ends at once with nothing shown" host run 0 "$(winepath -w "$scr")" /a
    check "/a HWND too" host run 0 "$(winepath -w "$scr")" /a 12345
    ;;
bad-arguments)
    for arguments in /x "/s extra" "/c:abc" --help; do
        CHECK_PREFIX="$arguments: "
        # shellcheck disable=SC2086 # the words are the arguments
        start_scr $arguments
        answer_box
        check "the box names what it understands" \
            bash -c 'grep -q "does not understand" "$1" && grep -q "/p HWND" "$1"' _ \
            "$XSESSION_DIR/box.log"
        ends_within 5 1 "Return"
    done
    ;;
bad-preview)
    for arguments in /p "/p abc" "/p 0" "/p:" "/p 12345"; do
        CHECK_PREFIX="$arguments: "
        # shellcheck disable=SC2086 # the words are the arguments
        check "ends with 1 at once, with no window" host run 1 "$(winepath -w "$scr")" \
            $arguments
    done
    ;;
*)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac
finish "$output"
