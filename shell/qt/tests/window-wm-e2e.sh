#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window under one window manager: it cannot be resized, maximised or made full-screen by
# any means the window manager offers, and it opens wholly on the screen: at 139, 130 where it
# fits, at the screen's top-left where it is larger than the screen.
#   window-wm-e2e.sh PATH_TO_SKEINWELL openbox|icewm|fluxbox
set -euo pipefail
program=$1 wm=$2
source "$(dirname "$0")/../../../scripts/test-lib.sh"
CHECK_PREFIX="$wm: "

# The frame's place and size from the client's and the frame extents: x y width height.
frame_geometry() {
    local window=$1 left right top bottom
    read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
        sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p')
    local x y width height
    read -r x y width height < <(xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x = $4}
        /Absolute upper-left Y:/ {y = $4} /Width:/ {w = $2} /Height:/ {h = $2}
        END {print x, y, w, h}')
    echo $((x - ${left:-0})) $((y - ${top:-0})) $((width + ${left:-0} + ${right:-0})) \
        $((height + ${top:-0} + ${bottom:-0}))
}
client_size() { xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'; }
# The work area the window manager leaves for windows: x y width height.
work_area() {
    xprop -root _NET_WORKAREA | sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p'
}

# run_case SCREEN EXPECTED_CLIENT_SIZE PLACE [VARIABLE=VALUE...]
#   PLACE is "designed" (the frame at 139, 130) or "inside" (the frame wholly in the work area,
#   at its top-left where larger)
run_case() {
    local screen=$1 size=$2 place=$3
    shift 3
    start_xsession "$screen" "$wm"
    env "$@" "$program" >"$XSESSION_DIR/program-output.log" 2>&1 &
    local pid=$! window
    window=$(wait_for_window Skeinwell)
    sleep 0.5 # the window manager has framed it and the program has placed it
    local x y w h ax ay aw ah
    read -r x y w h < <(frame_geometry "$window")
    read -r ax ay aw ah < <(work_area)
    echo "$wm on $screen $*: frame ${w}x${h} at $x,$y; work area ${aw}x${ah} at $ax,$ay"
    check "$screen $*: the client area is $size (it is $(client_size "$window"))" \
        test "$(client_size "$window")" = "$size"
    if [[ $place == designed ]]; then
        check "$screen $*: the frame is at 139, 130" test "$x,$y" = "139,130"
    else
        check "$screen $*: the frame lies inside the work area or starts at its top-left" \
            test $(((x == ax || (x > ax && x + w <= ax + aw)) &&
                (y == ay || (y > ay && y + h <= ay + ah)))) = 1
        check "$screen $*: the title bar is on the screen" test $((x >= ax && y >= ay)) = 1
    fi

    if [[ $place == designed ]]; then
        local actions
        actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
        check "no resize is offered" bash -c '! grep -q _NET_WM_ACTION_RESIZE <<<"$1"' _ "$actions"
        check "no maximise is offered" bash -c '! grep -q MAXIMIZE <<<"$1"' _ "$actions"
        check "minimise and close are offered" \
            bash -c 'grep -q _NET_WM_ACTION_MINIMIZE <<<"$1" && grep -q _NET_WM_ACTION_CLOSE <<<"$1"' \
            _ "$actions"
        # Asked anyway, the size stays.
        wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
        sleep 0.5
        check "maximising leaves it $size" test "$(client_size "$window")" = "$size"
        wmctrl -i -r "$window" -b add,fullscreen
        sleep 0.5
        check "full screen leaves it $size" test "$(client_size "$window")" = "$size"
        # A user's drag on the frame's bottom-right corner.
        read -r x y w h < <(frame_geometry "$window")
        xdotool mousemove $((x + w - 1)) $((y + h - 1)) mousedown 1 \
            mousemove $((x + w + 60)) $((y + h + 60)) sleep 0.2 \
            mousemove $((x + w + 120)) $((y + h + 120)) sleep 0.2 mouseup 1
        sleep 0.5
        check "dragging the corner leaves it $size" test "$(client_size "$window")" = "$size"
    fi
    close_window Skeinwell "$pid"
    cp "$XSESSION_DIR/program-output.log" "$outputs/$screen $*.log"
    stop_xsession
}

outputs=$(mktemp -d)
at_exit 'rm -rf "$outputs"'
run_case 1024x768 602x422 designed
run_case 320x240 602x422 inside
run_case 1024x768 903x633 inside QT_SCALE_FACTOR=1.5
finish "$outputs"/*.log
