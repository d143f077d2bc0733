#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# skeinwell.exe under Wine in a real X server with a window manager, as a user starts it,
# looked at from the X side and by skeinwell_probe.exe, a Windows program of ours in the same
# Wine session. One case a run:
#   wine-e2e.sh CASE SKEINWELL.exe PROBE.exe WINE_PREFIX
#   CASE: window | small-screen | frame-rate | uncover | minimise | system-menu | close | high-dpi |
#         start-maximised | very-high-dpi
set -euo pipefail
case_name=$1 program=$2 probe=$3 prefix=$4
here=$(cd "$(dirname "$0")" && pwd)
# The memo's lines as every program's tests expect them, apart from the layout it is built from.
expected_memo_lines=$here/../../common/tests/memo-lines.txt
wine_run=$here/../../../scripts/wine-run.sh
source "$here/../../../scripts/test-lib.sh"

"$wine_run" "$prefix" --init
export WINEPREFIX=$(realpath -m "$prefix")
# One Wine session a test, tied to this test's X server: none may linger from before.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
# A screen too small for the window at its place, for the case that moves it, and one large
# enough for it at 192 dpi.
case $case_name in
small-screen) start_xsession 680x520 ;;
very-high-dpi) start_xsession 1600x1200 ;;
*) start_xsession 1024x768 ;;
esac
at_exit 'wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true'

# The probe is a console program: its lines end in CR LF. Where it checks, it shows what it
# found and its status is the verdict.
probe() { "$wine_run" "$prefix" "$probe" "$@" | tr -d "\r"; }
# The screen's DPI, as a Windows user sets it. Every case sets it, so that none inherits
# another's, even from a run that was killed.
set_dpi() {
    "$wine_run" "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
        /d "$1" /f >/dev/null 2>&1
}
start_program() { # start_program [ARGUMENTS...]: sets pid and window
    "$wine_run" "$prefix" "$program" "$@" >"$XSESSION_DIR/program-output.log" 2>&1 &
    pid=$!
    if ! window=$(wait_for_window Skeinwell 60); then
        check "the window appears within 60 s" false
        finish "$XSESSION_DIR/program-output.log"
    fi
}

# check_layout DPI [scalable-face]: the layout at DPI, the window from the X side, the children
# and the memo from the Windows side. Sizes are the design's 96-dpi pixels scaled and rounded as
# MulDiv does.
check_layout() {
    local dpi=$1 report geometry props
    scale() { echo $((($1 * dpi + 48) / 96)); }
    report=$(probe window)
    echo "$report"
    geometry=$(xwininfo -id "$window")
    props=$(xprop -id "$window" _NET_WM_NAME WM_NORMAL_HINTS _NET_WM_ALLOWED_ACTIONS)
    echo "$props"
    local w h
    w=$(scale 602) h=$(scale 422)
    check "the title is exactly Skeinwell" \
        grep -qx '_NET_WM_NAME(UTF8_STRING) = "Skeinwell"' <<<"$props"
    check "Windows reports the caption Skeinwell" test "$(value caption "$report")" = Skeinwell
    check "the window is at $dpi dpi" test "$(value dpi "$report")" = "$dpi"
    check_place "$report" "$(scale 139)" "$(scale 130)"
    check "the client area is ${w} x ${h} (Windows)" test "$(value client "$report")" = "${w}x${h}"
    check "the client area is ${w} x ${h} (X)" \
        bash -c 'grep -q "Width: $2$" <<<"$1" && grep -q "Height: $3$" <<<"$1"' \
        _ "$geometry" "$w" "$h"
    check "it cannot be resized (X size hints)" \
        bash -c 'grep -q "minimum size: $2 by $3" <<<"$1" &&
            grep -q "maximum size: $2 by $3" <<<"$1"' \
        _ "$props" "$w" "$h"
    check "no maximise button, no sizing border" \
        test "$(value maximize_box "$report")$(value sizing_border "$report")" = 00
    check "a system menu and a minimise button" \
        test "$(value system_menu "$report")$(value minimize_box "$report")" = 11
    check "the window manager offers no maximise" bash -c '! grep -q MAXIMIZE <<<"$1"' _ "$props"
    check "the window manager offers minimise and close" \
        bash -c 'grep -q _NET_WM_ACTION_MINIMIZE <<<"$1" && grep -q _NET_WM_ACTION_CLOSE <<<"$1"' \
        _ "$props"
    check "PaintBox1 is at 0, 0, $(scale 601) x $(scale 305)" \
        test "$(value paintbox1 "$report")" = "0,0,$(scale 601)x$(scale 305)"
    check "Image1 is at 0, $(scale 304), $(scale 112) x $(scale 117)" \
        test "$(value image1 "$report")" = "0,$(scale 304),$(scale 112)x$(scale 117)"
    check "Memo1 is at $(scale 120), $(scale 312), $(scale 481) x $(scale 105)" \
        test "$(value memo1 "$report")" = "$(scale 120),$(scale 312),$(scale 481)x$(scale 105)"
    check "the children stack PaintBox1, Image1, Memo1 (top last)" \
        test "$(value stacking_top_first "$report")" = 321
    check "Memo1 is first in the tab order" test "$(value first_tab_stop "$report")" = 3
    local memo=
    for name in class read_only multi_line word_wrap scroll_bars; do
        memo+=$(value "memo1_$name" "$report")
    done
    check "Memo1 is a read-only, word-wrapped multi-line edit without scroll bars" \
        test "$memo" = Edit1110
    check "Memo1 shows all its lines" test "$(value memo1_all_visible "$report")" = 1
    # Where the bitmap face has no size near the one asked, a scalable face stands in for it.
    if [[ ${2:-} != scalable-face ]]; then
        check "the font is MS Sans Serif" test "$(value font_face "$report")" = "MS Sans Serif"
    fi
    local expected
    expected=$(awk '{print "memo1_line" NR "=" $0}' "$expected_memo_lines")
    check "Memo1 holds exactly the seven lines" \
        test "$(grep '^memo1_line[0-9]*=' <<<"$report")" = "$expected"
}

if [[ $case_name == high-dpi ]]; then set_dpi 144; else set_dpi 96; fi
# The window stands at LEFT, TOP unless that would take it out of the work area; then it is
# moved back just enough.
check_place() {
    local report=$1 left top right bottom work_left work_top work_right work_bottom
    IFS=, read -r left top right bottom <<<"$(value window "$report")"
    IFS=, read -r work_left work_top work_right work_bottom <<<"$(value work_area "$report")"
    local x=$2 y=$3 width=$((right - left)) height=$((bottom - top))
    ((x + width > work_right)) && x=$((work_right - width))
    ((y + height > work_bottom)) && y=$((work_bottom - height))
    ((x < work_left)) && x=$work_left
    ((y < work_top)) && y=$work_top
    check "the window stands at $x, $y (asked for $2, $3; work area to $work_right, $work_bottom)" \
        test "$left,$top" = "$x,$y"
}

case $case_name in
window)
    start_program
    check_layout 96
    sleep 3
    check "the drawing area and the logo show what they should" probe pixels
    captures=("$XSESSION_DIR/first.ppm" "$XSESSION_DIR/second.ppm")
    check "the drawing area captured twice, 1 s apart" probe fading "${captures[@]/#/Z:}"
    check_nothing_stale "no part of the drawing area is left stale" "${captures[@]}"
    close_window Skeinwell "$pid"
    ;;
small-screen)
    # At 139, 130 the window would reach past the right and bottom edges of the work area.
    start_program
    report=$(probe window)
    echo "$report" | grep -E '^(window|work_area|client)='
    check_place "$report" 139 130
    check "it was moved" bash -c '! grep -qx "window=139,130,.*" <<<"$1"' _ "$report"
    check "it keeps its client size" test "$(value client "$report")" = 602x422
    close_window Skeinwell "$pid"
    ;;
frame-rate)
    start_program
    check "the frame rate holds" probe frames 12
    close_window Skeinwell "$pid"
    ;;
uncover)
    start_program
    check "uncovered, the last frame is shown at once" probe uncover
    close_window Skeinwell "$pid"
    ;;
minimise)
    start_program
    check "minimised for 5 s and restored, it still animates" probe minimise 5
    close_window Skeinwell "$pid"
    ;;
system-menu)
    start_program
    check "with the system menu open, it still animates" probe menu
    close_window Skeinwell "$pid"
    ;;
close)
    # Every way a user closes it ends the process with status 0, and arguments change nothing;
    # so does Windows' Restart Manager asking it to close for an installer.
    for how in close-button alt-f4 wm-close system-menu end-session; do
        if [[ $how == close-button ]]; then
            start_program --help /? -platform offscreen "an argument"
            check "with arguments, the window is as without" \
                test "$(value client "$(probe window)")" = 602x422
        else
            start_program
        fi
        case $how in
        close-button) wmctrl -c Skeinwell ;;
        alt-f4) xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 ;;
        end-session) check "asked whether it may close for an installer, it agrees" \
            probe close end-session ;;
        *) probe close "$how" ;;
        esac
        status=0
        wait_for_exit "$pid" 10 || status=$?
        check "$how ends the process with status 0 ($( ((status == 124)) &&
            echo "it still ran 10 s later" || echo "it ended with $status"))" test "$status" = 0
    done
    ;;
high-dpi)
    # At 144 dpi the layout scales, and the frames are in device pixels.
    start_program
    check_layout 144
    sleep 3
    check "the drawing area is filled by frames in device pixels" probe pixels
    close_window Skeinwell "$pid"
    ;;
start-maximised)
    # Started as a shortcut set to "Run: Maximized" starts it (start /max), in a Wine desktop of
    # its own, where Wine places the windows: it opens normally at its own size and place, and
    # refuses to be maximised later; started minimised (start /min), it is minimised.
    # A program run in a desktop that is there already runs on after explorer returns: its
    # report is read to its end. (What runs in the desktop first becomes its explorer, which
    # outlives it and would hold the report open: the program is started first.)
    in_desktop() { "$wine_run" "$prefix" explorer /desktop=Skeinwell,1024x768 "$@"; }
    desktop_probe() { in_desktop "$probe" "$@" 2>&1 | timeout 60 tr -d "\r" || true; }
    for how in /max /min; do
        in_desktop start "$how" "$(winepath -w "$program" 2>/dev/null)" \
            >"$XSESSION_DIR/program-output.log" 2>&1 &
        desktop=$!
        wait_for_window "Skeinwell - Wine desktop" 60 >/dev/null
        report=$(desktop_probe window)
        echo "$report" | grep -E '^(state|window|work_area|client)=' || true
        if [[ $how == /max ]]; then
            check "started with $how, it is shown normally" test "$(value state "$report")" = normal
            check_place "$report" 139 130
            check "it keeps its client size" test "$(value client "$report")" = 602x422
            after=$(desktop_probe maximise)
            check "asked to maximise, it stays as it was" \
                test "$(value state "$after") $(value window "$after")" = \
                "normal $(value window "$report")"
        else
            check "started with $how, it is minimised" test "$(value state "$report")" = minimised
        fi
        desktop_probe close wm-close
        status=0
        wait_for_exit "$desktop" 10 || status=$?
        check "closed, it ends and its desktop with it" test "$status" != 124
    done
    ;;
very-high-dpi)
    # At 192 dpi the memo's text fills it as at 96: the bitmap "MS Sans Serif" stops short of
    # that size, and a scalable face with close metrics stands in for it.
    start_program
    at96=$(probe window)
    close_window Skeinwell "$pid"
    # A program not aware of DPI, as the probe is, keeps the session's first: a new session.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    set_dpi 192
    start_program
    check_layout 192 scalable-face
    at192=$(probe window)
    printf '%s\n' "$at96" "$at192" |
        grep -E '^memo1_(display_lines|line_height|text_bottom|client_height)='
    check "the memo wraps its text into as many lines as at 96 dpi" \
        test "$(value memo1_display_lines "$at192")" = "$(value memo1_display_lines "$at96")"
    # The share of the memo's height that the text takes, in per cent, within 5 of 96 dpi's.
    fill() { echo $((100 * $(value memo1_text_bottom "$1") / $(value memo1_client_height "$1"))); }
    filled=$(fill "$at192") filled96=$(fill "$at96")
    check "the text fills $filled % of the memo's height, as at 96 dpi ($filled96 %)" \
        test $((filled - filled96)) -ge -5 -a $((filled - filled96)) -le 5
    close_window Skeinwell "$pid"
    ;;
*)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac
finish "$XSESSION_DIR/program-output.log"
