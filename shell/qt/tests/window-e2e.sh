#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built program in a real X server with a window manager, as a user runs it: its window's
# title, size and hints, what it shows and that it keeps it up to date, the rate its frames
# come at, and that closing it, or destroying its window from another client, ends the process
# with status 0.
#   window-e2e.sh PATH_TO_SKEINWELL PATH_TO_FRAME_COUNTER
set -euo pipefail
program=$1 frame_counter=$2
source "$(dirname "$0")/../../../scripts/test-lib.sh"
start_xsession

"$program" >"$XSESSION_DIR/program-output.log" 2>&1 &
pid=$!
window=$(wait_for_window Skeinwell)

props=$(xprop -id "$window" _NET_WM_NAME WM_NAME WM_NORMAL_HINTS _NET_WM_ALLOWED_ACTIONS WM_CLASS)
geometry=$(xwininfo -id "$window")
echo "$props"
check "the title is exactly Skeinwell" grep -qx '_NET_WM_NAME(UTF8_STRING) = "Skeinwell"' <<<"$props"
check "the client area is 602 x 422" \
    bash -c 'grep -q "Width: 602$" <<<"$1" && grep -q "Height: 422$" <<<"$1"' _ "$geometry"
check "the minimum size is 602 x 422" grep -q 'minimum size: 602 by 422' <<<"$props"
check "the maximum size is 602 x 422" grep -q 'maximum size: 602 by 422' <<<"$props"
check "the window manager offers no maximise" bash -c '! grep -q MAXIMIZE <<<"$1"' _ "$props"
check "the window manager offers minimise" grep -q _NET_WM_ACTION_MINIMIZE <<<"$props"
check "the window manager offers close" grep -q _NET_WM_ACTION_CLOSE <<<"$props"

# Two seconds in, the trails have had time to form.
sleep 2
import -window "$window" "$XSESSION_DIR/shot.png"
colours=$(convert "$XSESSION_DIR/shot.png" -crop "$DRAWING_AREA_SHOWN" +repage -unique-colors txt:- |
    grep -o '#[0-9A-F]\{6\}' | sort -u)
echo "drawing area colours: $(wc -l <<<"$colours")"
check "the background is black" grep -qx '#000000' <<<"$colours"
lines=$(line_colours)
for line in $lines; do
    check "line colour #$line is shown" grep -qx "#$line" <<<"$colours"
    check "line colour #$line fades in a trail" \
        test "$(comm -12 <(faded_colours_of "$line") <(echo "$colours") | wc -l)" -gt 10
done
# Only what changed is put on screen each frame: nothing left out may stay behind. Once the
# trails have spread, two captures a second apart.
sleep 2
first=$XSESSION_DIR/stale-first.png later=$XSESSION_DIR/stale-later.png
import -window "$window" "$first"
sleep 1
import -window "$window" "$later"
check_nothing_stale "a second later every trail pixel has faded or been drawn again" \
    "$first" "$later" "$DRAWING_AREA_SHOWN"
# And the comparison sees a band that stayed: the later capture with the 16 rows that hold the
# most trail put back as they were.
band=$(for ((y = 0; y + 16 <= 304; y += 16)); do
    echo "$(convert "$first" -crop "601x16+0+$y" +repage -format '%[fx:mean]' info:) $y"
done | sort -g | tail -n1 | cut -d' ' -f2)
convert "$later" \( "$first" -crop "601x16+0+$band" +repage \) -geometry "+0+$band" -composite \
    "$XSESSION_DIR/stale-band.png"
said=$(stale_pixels "$first" "$XSESSION_DIR/stale-band.png" "$DRAWING_AREA_SHOWN") && caught=false ||
    caught=true
check "a band of rows 16 tall from row $band left as it was is found: $said" "$caught"

# 20 frames a second, counted on the screen over 10 s. A capture that spans two frames sees
# them as one, so a busy machine can make the count fall short, never exceed; the slack is
# the same both ways all the same, and still tells 50 ms from 48 or 52.
counted=$("$frame_counter" "$window" 10)
echo "$counted" | tr '\n' ' ' && echo
check "the frames were counted over at least 9 s" \
    awk -v s="$(value seconds "$counted")" 'BEGIN {exit !(s >= 9)}'
check "20 frames a second, within 2.5 % ($(value rate "$counted"))" \
    awk -v r="$(value rate "$counted")" 'BEGIN {exit !(r >= 19.5 && r <= 20.5)}'

close_window Skeinwell "$pid"

# Its window destroyed by another client (XDestroyWindow), not closed through the window manager.
"$program" >"$XSESSION_DIR/program-destroyed.log" 2>&1 &
pid=$!
window=$(wait_for_window Skeinwell)
xdotool windowclose "$window"
check "its window destroyed from outside, it ends within 5 s with status 0" wait_for_exit "$pid" 5
finish "$XSESSION_DIR/program-output.log" "$XSESSION_DIR/program-destroyed.log"
