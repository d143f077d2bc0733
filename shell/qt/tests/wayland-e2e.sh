#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built program natively on Wayland, as a user runs it: Debian's weston with its headless
# backend, in a private runtime directory, and QT_QPA_PLATFORM=wayland. Checks what the
# compositor sees of the window (title, application id, client area), that its frames change,
# that closing it from the compositor ends it with status 0, and that the compositor dying ends
# it with one line and status 1. Says whether Qt's title bar shows a maximise button, and
# maximises the window and fills the screen with it as the compositor does when that button is
# clicked: the program must take the size it is given, go on animating with its layout at the
# top-left, and come back to its own size. Dragging an edge must leave its size alone.
#   wayland-e2e.sh PATH_TO_SKEINWELL PATH_TO_WESTON_PROBE_MODULE
set -euo pipefail
program=$1
probe_module=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/weston-session.sh"
# colours_of PICTURE GEOMETRY: the distinct colours in that part of the picture, one a line.
colours_of() { convert "$1" -crop "$2" +repage -unique-colors txt:- | grep -o '#[0-9A-F]\{6\}'; }
# differing PICTURE GEOMETRY PICTURE GEOMETRY: how many pixels differ between the two parts.
differing() {
    convert "$1" -crop "$2" +repage "$WESTON_DIR/part-a.png"
    convert "$3" -crop "$4" +repage "$WESTON_DIR/part-b.png"
    local count
    count=$(compare -metric AE "$WESTON_DIR/part-a.png" "$WESTON_DIR/part-b.png" null: 2>&1 || true)
    echo "${count%% *}"
}

# wait_for_state PID KEY VALUE: waits up to 5 s until what the compositor knows of PID's window
# says KEY=VALUE, and sets window; fails when it never does or the process has ended.
wait_for_state() {
    for ((k = 0; k < 50; k++)); do
        kill -0 "$1" 2>/dev/null || return 1
        window=$(describe "$1") || return 1
        [[ "$(value "$2" "$window")" == "$3" ]] && return 0
        sleep 0.1
    done
    return 1
}

# start_program NAME: starts the program, its stderr in $WESTON_DIR/NAME.err; sets pid and
# window (what the compositor knows of its window).
start_program() {
    errors=$WESTON_DIR/$1.err
    # In the sanitizer build, leaks are traced through Mesa's frames too (see lsan.supp).
    QT_QPA_PLATFORM=wayland ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:fast_unwind_on_malloc=0}" \
        "$program" >/dev/null 2>"$errors" &
    pid=$!
    window=$(wait_for_toplevel "$pid")
}

start_weston "$probe_module"
start_program closed
echo "$window"
content=$(value content "$window")
frame=$(value frame "$window")
check "the title is exactly Skeinwell" test "$(value title "$window")" = Skeinwell
check "the application id names the desktop entry" \
    test "$(value app_id "$window")" = org.skeinwell.Skeinwell
check "the client area is 602 x 422" test "${content%%+*}" = 602x422

# Two pictures of the drawing area, a second apart, must differ: the animation runs.
crop=601x304+${content#*+}
screenshot "$WESTON_DIR/one.png"
sleep 1
screenshot "$WESTON_DIR/two.png"
changed=$(differing "$WESTON_DIR/one.png" "$crop" "$WESTON_DIR/two.png" "$crop")
echo "drawing area pixels changed in a second: $changed"
check "frames change" test "$changed" -gt 1000
colours=$(colours_of "$WESTON_DIR/two.png" "$crop")
lines=$(line_colours)
check "every line's colour is drawn on black" bash -c \
    'for c in $2 000000; do grep -qx "#$c" <<<"$1" || exit 1; done' _ "$colours" "$lines"

# The decoration's maximise button sits two buttons' widths and a gap left of its right edge,
# 18 pixels square, centred in the 30-pixel title bar.
read -r frame_width _ < <(tr 'x+' '  ' <<<"$frame")
frame_x=$(cut -d+ -f2 <<<"$frame") frame_y=$(cut -d+ -f3 <<<"$frame")
button=18x18+$((frame_x + frame_width - 2 * 18 - 5 - 8))+$((frame_y + 6))
button_colours=$(colours_of "$WESTON_DIR/two.png" "$button" | wc -l)
if ((button_colours > 1)); then
    # Qt 6.4's own decoration draws the button on every window, whatever its size hints say.
    echo "note: the title bar draws a maximise button (Qt $(qtpaths6 --qt-version 2>/dev/null || true))"
else
    echo "ok: the title bar offers no maximise button"
fi

# Maximised, then full-screen, the window keeps its layout at the top-left of its client area:
# the drawing area goes on changing, the logo and the text stay as they were, and the face colour
# fills the rest. weston ends a client whose maximised window is not of the configured size.
normal_shot=$WESTON_DIR/two.png
normal_at=${content#*+}
face=$(colours_of "$normal_shot" "1x1+$((${normal_at%+*} + 601))+${normal_at#*+}")
lower() { echo "602x117+${1%+*}+$((${1#*+} + 305))"; } # the logo and the text
for state in maximize fullscreen; do
    flag=${state/maximize/maximized}
    probe "$state" "$pid"
    if ! wait_for_state "$pid" "$flag" 1; then
        check "the window takes the $flag state (running: $(kill -0 "$pid" 2>/dev/null && echo yes || echo no))" false
        break
    fi
    read -r frame_size _ < <(tr '+' ' ' <<<"$(value frame "$window")")
    check "$flag, the window is the output's size, 1024x768 (it is $frame_size)" \
        test "$frame_size" = 1024x768
    big=$(value content "$window")
    big_at=${big#*+} big_size=${big%%+*}
    screenshot "$WESTON_DIR/$flag-one.png"
    sleep 1
    screenshot "$WESTON_DIR/$flag-two.png"
    drawing=601x304+$big_at
    changed=$(differing "$WESTON_DIR/$flag-one.png" "$drawing" "$WESTON_DIR/$flag-two.png" "$drawing")
    check "$flag, frames change at the top-left ($changed pixels in a second)" test "$changed" -gt 1000
    moved=$(differing "$normal_shot" "$(lower "$normal_at")" "$WESTON_DIR/$flag-two.png" "$(lower "$big_at")")
    check "$flag, the logo and the text are where they were ($moved pixels differ)" test "$moved" -eq 0
    width=${big_size%x*} height=${big_size#*x}
    x=${big_at%+*} y=${big_at#*+}
    around=$( (colours_of "$WESTON_DIR/$flag-two.png" "$((width - 602))x$height+$((x + 602))+$y"
        colours_of "$WESTON_DIR/$flag-two.png" "602x$((height - 422))+$x+$((y + 422))") | sort -u)
    check "$flag, the rest of the client area is the face colour $face" test "$around" = "$face"
    probe restore "$pid"
    check "the window leaves the $flag state" wait_for_state "$pid" "$flag" 0
    check "after $flag, it is 602 x 422 again" test "$(value content "$window" | cut -d+ -f1)" = 602x422
done

# Dragging an edge of the window: the compositor suggests larger sizes, which a window of fixed
# size declines.
probe resize "$pid" 800 600
sizes=$(for ((k = 0; k < 10; k++)); do
    sleep 0.1
    value content "$(describe "$pid")" | cut -d+ -f1
done | sort -u)
check "offered 800 x 600 while its edge is dragged, the client area stays 602 x 422 (seen: ${sizes//$'\n'/, })" \
    test "$sizes" = 602x422
probe restore "$pid"

# Closing it the way a desktop does (its close button, Alt+F4, the task bar): the compositor
# sends xdg_toplevel.close.
probe close "$pid"
status=0
wait_for_exit "$pid" 5 || status=$?
check "closing the window ends the process with status 0 (it ended with $status)" \
    test "$status" -eq 0
check "closing prints nothing on stderr" test ! -s "$errors"
[[ -s "$errors" ]] && cat "$errors"

# The compositor dying ends the program with its one line and status 1.
start_program killed
stop_weston KILL
status=0
wait_for_exit "$pid" 5 || status=$?
echo "stderr after weston was killed:"
cat "$errors"
check "losing the compositor ends the process with status 1 (it ended with $status)" \
    test "$status" -eq 1
check "losing the compositor prints exactly one line" test "$(wc -l <"$errors")" -eq 1
check "that line is the program's own" grep -q '^skeinwell: ' "$errors"

finish "$WESTON_DIR/weston.log"
