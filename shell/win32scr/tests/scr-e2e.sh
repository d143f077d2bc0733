#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# skeinwell.scr under Wine in a real X server with a window manager, started as Windows starts
# a screensaver, looked at by saver_probe.exe and started in a window of saver_host.exe (both
# Windows programs of ours in the same Wine session). One case a run:
#   scr-e2e.sh CASE SKEINWELL.scr PROBE.exe HOST.exe WINE_PREFIX
#   CASE: saver | frame-rate | end-mouse | end-key | end-click | end-other | two-monitors |
#         display-change | preview | preview-orphan | settings | settings-dialog |
#         settings-registry | settings-dpi | password | bad-arguments | bad-preview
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
# Every case starts from the design's settings: none stored.
settings_key='HKCU\Software\Skeinwell\Screensaver'
"$wine_run" "$prefix" reg delete 'HKCU\Software\Skeinwell' /f >/dev/null 2>&1 || true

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
# The stored settings, as NAME=NUMBER words in the order of their names.
stored() {
    local name type value
    "$wine_run" "$prefix" reg query "$settings_key" 2>/dev/null | tr -d '\r' |
        while read -r name type value; do
            [[ $type == REG_DWORD ]] && printf '%s=%d\n' "$name" "$value"
        done | sort | paste -sd ' '
}
stored_is() { # stored_is WORDS: the stored settings are exactly WORDS, in any order
    local now
    now=$(stored)
    [[ "$now" == "$(tr ' ' '\n' <<<"$1" | sort | paste -sd ' ')" ]] ||
        { echo "  stored: $now"; return 1; }
}
# The settings dialog from /c: waits for it and leaves its window's id in `dialog`.
start_dialog() {
    start_scr /c
    if ! dialog=$(wait_for_window Skeinwell 60); then
        check "the settings dialog appears" false
        finish "$output"
    fi
}
# What the dialog shows, as NAME=ENTRY lines, in dialog.log.
dialog_shows() { # dialog_shows NAME=ENTRY...: each list shows its entry
    local shown choice
    shown=$(probe dialog | tee "$XSESSION_DIR/dialog.log")
    for choice in "$@"; do
        grep -qx "$choice" <<<"$shown" || { echo "  not shown: $choice"; return 1; }
    done
}
defaults=(lines=3 pen-width=3 trail=Normal speed=3 colours=Classic)
stored_defaults="lines=3 pen-width=3 trail=2 speed=3 colours=0"
# The lines' classic colours, RRGGBB, written apart from the core's table.
classic_colours=(00FF00 800080 FFFF00 00FFFF FF0000 1E90FF FF8C00 8A2BE2 FF69B4 00FF7F 0000FF 7FFF00)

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
        if dialog=$(wait_for_window Skeinwell 60); then
            check "the settings dialog shows the defaults, every value in its list" \
                dialog_shows "${defaults[@]}" lines_entries=12 pen-width_entries=8 \
                trail_entries=5 speed_entries=9 colours_entries=2
            xdotool windowactivate --sync "$dialog" key --clearmodifiers Return
        else
            check "the settings dialog appears" false
        fi
        ends_within 5 0 "Return"
    done
    # From the keyboard alone: a list's letter, an arrow, and Return for OK.
    CHECK_PREFIX="the keyboard: "
    start_dialog
    xdotool windowactivate --sync "$dialog" key --clearmodifiers alt+l Down alt+t Up
    check "alt+L Down and alt+T Up choose 4 lines and short trails" \
        dialog_shows lines=4 trail=Short pen-width=3
    xdotool windowactivate --sync "$dialog" key --clearmodifiers Return
    ends_within 5 0 "Return"
    check "Return stored them, and the rest as they were" \
        stored_is "lines=4 pen-width=3 trail=1 speed=3 colours=0"
    CHECK_PREFIX="/c:HWND: "
    check "the dialog belongs to the given window" host settings "$(winepath -w "$scr")"
    ;;
settings-dialog)
    five=("${classic_colours[@]:0:5}")
    start_dialog
    check "the lists take what is chosen" probe choose lines=5 pen-width=1 trail=Shortest \
        speed=9
    check "the preview follows: five lines, faded by 224/256" probe dialog-preview 224 "${five[@]}"
    probe press ok
    ends_within 5 0 "OK"
    check "OK stored them" stored_is "lines=5 pen-width=1 trail=0 speed=9 colours=0"
    start_saver 1
    check "/s draws what they say: five lines, faded by 224/256" probe pixels 224 "${five[@]}"
    probe post close
    ends_within 1 0 "WM_CLOSE"

    CHECK_PREFIX="Cancel: "
    start_dialog
    check "the dialog shows what is stored" dialog_shows lines=5 pen-width=1 trail=Shortest speed=9
    probe choose lines=9 colours=Changing trail=Longest
    probe press cancel
    ends_within 5 0 "Cancel"
    check "nothing changed" stored_is "lines=5 pen-width=1 trail=0 speed=9 colours=0"

    CHECK_PREFIX="Defaults: "
    start_dialog
    probe press defaults
    check "the lists show the defaults" dialog_shows "${defaults[@]}"
    check "the preview follows: the design's three lines" probe dialog-preview 250 \
        "${classic_colours[@]:0:3}"
    probe press ok
    ends_within 5 0 "OK"
    check "OK stored them" stored_is "$stored_defaults"
    ;;
settings-registry)
    # Wrong types and values out of range, each taken as its default; the one good value counts.
    reg_add() { "$wine_run" "$prefix" reg add "$settings_key" /f /v "$@" >/dev/null 2>&1; }
    reg_add lines /t REG_SZ /d 7
    reg_add pen-width /t REG_DWORD /d 0
    reg_add speed /t REG_DWORD /d 4294967295
    reg_add colours /t REG_BINARY /d 01000000
    reg_add trail /t REG_DWORD /d 0
    start_saver 1
    check "/s starts, with the defaults but the shortest trail" probe pixels 224 \
        "${classic_colours[@]:0:3}"
    probe post close
    ends_within 1 0 "WM_CLOSE"
    check "/p starts, fills its window and ends with it" host preview "$(winepath -w "$scr")"
    start_dialog
    check "the dialog shows the defaults but the shortest trail" \
        dialog_shows lines=3 pen-width=3 trail=Shortest speed=3 colours=Classic
    probe press cancel
    ends_within 5 0 "Cancel"
    ;;
settings-dpi)
    # The dialog is laid out in dialog units: at 192 dpi it is twice its size at 96.
    set_dpi() {
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
        "$wine_run" "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
            /d "$1" /f >/dev/null 2>&1
    }
    at_exit "$(printf '%q ' "$wine_run" "$prefix") reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1 || true"
    sizes=()
    for dpi in 96 192; do
        set_dpi "$dpi"
        start_dialog
        sizes+=("$(probe dialog | tee "$XSESSION_DIR/dialog-$dpi.log" | sed -n 's/^client=//p')")
        probe press cancel
        ends_within 5 0 "Cancel at $dpi dpi"
    done
    twice() { # twice 96DPI_SIZE 192DPI_SIZE: each side within 6 % of twice the other's
        local w1=${1%x*} h1=${1#*x} w2=${2%x*} h2=${2#*x}
        ((w1 > 0 && h1 > 0 && 100 * w2 >= 188 * w1 && 100 * w2 <= 212 * w1 &&
            100 * h2 >= 188 * h1 && 100 * h2 <= 212 * h1))
    }
    check "the dialog at 192 dpi (${sizes[1]:-}) is twice its size at 96 (${sizes[0]:-})" \
        twice "${sizes[0]:-0x0}" "${sizes[1]:-0x0}"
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
