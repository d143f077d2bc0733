#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The screensaver program on its own in Xvfb, as a screensaver runs it: on the root window, and
# on a window of the test's named by XSCREENSAVER_WINDOW; with MIT-SHM and without. What it
# shows, its frame rate, that it follows a resize, and how it ends: 0 on SIGTERM and when its
# window goes away, one line and 1 for a window it cannot use.
#   saver-e2e.sh PATH_TO_PROGRAM PATH_TO_TEST_WINDOW PATH_TO_FRAME_COUNTER
set -euo pipefail
program=$1 test_window=$2 frame_counter=$3
here=$(dirname "$0")
source "$here/../../../scripts/test-lib.sh"
source "$here/saver-checks.sh"
logs=$(mktemp -d)
at_exit 'rm -rf "$logs"'

# Two captures of the root window a second apart: DIR/first.png and DIR/second.png.
capture_twice() {
    import -window root "$1/first.png"
    sleep 1
    import -window root "$1/second.png"
}

# The comparison itself must see stale tiles: the second capture with the 64 x 16 pixels (two
# 32 x 16 tiles side by side) of the first that hold the most trail put back, as tiles never put
# on the screen again leave them.
sees_a_stale_tile() {
    local dir=$1 width=$2 height=$3 columns rows tile x y
    columns=$((width / 64)) rows=$((height / 16))
    tile=$(convert "$dir/first.png" -crop "$((columns * 64))x$((rows * 16))+0+0" +repage \
        -colorspace gray -scale "${columns}x$rows!" -depth 16 -compress none pgm:- |
        tr -s ' \n' '\n\n' | tail -n +5 | awk '$1 > most {most = $1; at = NR - 1} END {print at}')
    x=$((tile % columns * 64)) y=$((tile / columns * 16))
    convert "$dir/second.png" \( "$dir/first.png" -crop "64x16+$x+$y" +repage \) \
        -geometry "+$x+$y" -composite "$dir/stale.png"
    ! stale_pixels "$dir/first.png" "$dir/stale.png" "${width}x$height+0+0"
}

# --- the root window, with MIT-SHM -----------------------------------------------------------
start_xsession 800x600
"$program" --root 2>"$logs/saver.log" &
pid=$!
sleep 2
check "--root: every pixel of the root window is a faded line colour" \
    only_faded_colours root 800x600+0+0
check "--root: every line's colour is drawn" draws_every_line root 800x600+0+0
capture_twice "$logs"
check_nothing_stale "--root: a second later every trail pixel has faded or been drawn again" \
    "$logs/first.png" "$logs/second.png" 800x600+0+0
check "the comparison sees two 32 x 16 tiles left as they were" sees_a_stale_tile "$logs" 800 600
check "--root: the frames go through a segment shared with the server" \
    grep -q 'memfd:skeinwell-frame' "/proc/$XSESSION_X_PID/maps"
# Counted on the screen over 10 s; a capture that spans two frames sees them as one, so a
# busy machine can make the count fall short, never exceed. A capture of the whole screen is
# large, and the counter's own captures keep the X server busy: on two cores beside CI's other
# lanes the count has fallen to 7 a second while the program kept its schedule, and with the
# sanitizers a frame itself costs more. So the count shows that frames keep coming and never
# come too fast; the period itself is the timer's, checked below, and the rate on a quiet
# machine is 20.0.
counted=$("$frame_counter" "$(root_id)" 10)
rate=$(value rate "$counted")
check "--root: frames keep coming, at most 20 a second ($rate)" \
    awk -v r="$rate" 'BEGIN {exit !(r >= 2 && r <= 20.5)}'
# The schedule itself, whatever the machine's load (ticks_every_50_ms).
check "--root: its frame timer repeats every 50 ms on the monotonic clock" \
    ticks_every_50_ms "$pid"
check "--root: SIGTERM ends it with 0 within 0.5 s" ends_on_sigterm "$pid" 0.5
check "--root: it says nothing on the way" test ! -s "$logs/saver.log"
stop_xsession

# --- a screensaver's window, named by XSCREENSAVER_WINDOW ------------------------------------
start_xsession 800x600
open_window 400 300
XSCREENSAVER_WINDOW=$WINDOW "$program" --root 2>"$logs/saver.log" &
pid=$!
sleep 2
check "XSCREENSAVER_WINDOW: every pixel of the window is a faded line colour" \
    only_faded_colours "$WINDOW" 400x300+0+0
check "XSCREENSAVER_WINDOW wins over --root: nothing is drawn outside the window" \
    draws_nothing root 400x300+400+300
window_command resize 560 420
sleep 1
check "a bigger window is followed: every pixel of 560 x 420 is a faded line colour" \
    only_faded_colours "$WINDOW" 560x420+0+0
window_command resize 200 120
sleep 1
check "a smaller window is followed: every pixel is a faded line colour" \
    only_faded_colours "$WINDOW" 200x120+0+0
check "it draws on at the smaller size" picture_changes "$WINDOW"
# Too small for the animation, it waits; back at the size it had, it draws again.
window_command resize 1 1
sleep 0.5
window_command resize 200 120
sleep 0.5
check "1 x 1 and back: it draws again" picture_changes "$WINDOW"
window_command destroy
check "destroying the window ends it with 0 within 1 s" ends_by_itself "$pid" 1
check "XSCREENSAVER_WINDOW: it says nothing on the way" test ! -s "$logs/saver.log"
close_test_window

# --- a 32-bit window (a TrueColor visual with alpha), named by --window-id --------------------
open_window 320 240 32
"$program" --window-id "$WINDOW" 2>"$logs/saver.log" &
pid=$!
sleep 1.5
check "a 32-bit window: every pixel is a faded line colour" \
    only_faded_colours "$WINDOW" 320x240+0+0
check "a 32-bit window: SIGTERM ends it with 0 within 0.5 s" ends_on_sigterm "$pid" 0.5
close_test_window

# --- what it cannot use: one line, status 1 ---------------------------------------------------
open_window 100 100 input-only
check "a window that does not exist: one line, status 1" fails_with \
    "skeinwell: there is no window 0x7fffff0 on DISPLAY=$DISPLAY" \
    "$program" --window-id 0x7fffff0
check "XSCREENSAVER_WINDOW naming a window that does not exist: one line, status 1" fails_with \
    "skeinwell: there is no window 0x7fffff0 on DISPLAY=$DISPLAY" \
    env XSCREENSAVER_WINDOW=0x7fffff0 "$program" --root
check "an input-only window: one line, status 1" fails_with \
    "skeinwell: cannot draw on window $WINDOW: it is an input-only window" \
    "$program" --window-id "$WINDOW"
check "no X server: one line, status 1" fails_with \
    "skeinwell: cannot open the display: no X display could be reached at DISPLAY=:65000" \
    env DISPLAY=:65000 "$program" --root
check "no window named: one line, status 1" fails_with \
    "skeinwell: no window to draw on: run it from a screensaver, or give --root or --window-id ID; usage: skeinwell [--root | --window-id ID]" \
    "$program"
check "an argument it does not know: one line, status 1" fails_with \
    "skeinwell: unknown argument '-fps'; usage: skeinwell [--root | --window-id ID]" \
    "$program" --root -fps
check "a window id with a newline and escapes: one line, shown escaped, status 1" fails_with \
    "skeinwell: XSCREENSAVER_WINDOW '0x2a\\n\\x1b[2Jskeinwell: a line of its own' is not a window id" \
    env XSCREENSAVER_WINDOW=$'0x2a\n\e[2Jskeinwell: a line of its own' "$program" --root
check "the usage that cannot be written: one line, status 1" fails_with \
    "skeinwell: cannot write the usage: No space left on device" \
    sh -c 'exec "$0" --help >/dev/full' "$program"
close_test_window
stop_xsession

# A server that refuses us: the refusal is named.
auth=$logs/right.auth
xauth -q -f "$auth" add :0 . "$(mcookie)"
start_xvfb display -auth "$auth" -screen 0 320x240x24
check "a server that wants a login we do not have: its refusal, one line, status 1" fails_with \
    "skeinwell: cannot open the display: the X server at DISPLAY=$display refused the connection: Authorization required, but no authorization protocol specified" \
    env DISPLAY="$display" XAUTHORITY=/nonexistent "$program" --root

for depth in 8 16; do
    start_xvfb display -screen 0 320x240x$depth
    kind=$([[ $depth == 8 ]] && echo PseudoColor || echo TrueColor)
    check "a $depth-bit screen: one line, status 1" fails_with \
        "skeinwell: cannot draw on window $(DISPLAY=$display root_id): its visual is $depth-bit $kind; only 24- or 32-bit TrueColor will do" \
        env DISPLAY="$display" "$program" --root
done

# On Xvfb -retro, what a window covered comes back as the root's black-and-white weave, and
# tiles that stay black are never put again: the frame after an exposure must be put whole.
comes_back_after_a_window() {
    local geometry=$1
    open_window 300 200
    sleep 0.3
    close_test_window
    sleep 0.3
    only_faded_colours root "$geometry"
}

start_xvfb display -screen 0 800x600x24 -retro
DISPLAY=$display "$program" --root 2>"$logs/saver.log" &
pid=$!
sleep 1
DISPLAY=$display check "where a window went away, the frames show again at once" \
    comes_back_after_a_window 800x600+0+0
check "with a window come and gone: SIGTERM ends it with 0 within 0.5 s" ends_on_sigterm "$pid" 0.5

# --- without MIT-SHM, as on a remote display; a frame too big for one request ---------------
start_xvfb display -screen 0 2560x1700x24 -extension MIT-SHM -retro
export DISPLAY=$display
"$program" --root 2>"$logs/saver.log" &
pid=$!
sleep 2
check "without MIT-SHM: where a window went away, the frames show again at once" \
    comes_back_after_a_window 2560x1700+0+0
check "without MIT-SHM: every pixel of 2560 x 1700 is a faded line colour" \
    only_faded_colours root 2560x1700+0+0
check "without MIT-SHM: the picture changes from frame to frame" picture_changes root
capture_twice "$logs"
check_nothing_stale \
    "without MIT-SHM: a second later every trail pixel has faded or been drawn again" \
    "$logs/first.png" "$logs/second.png" 2560x1700+0+0
check "without MIT-SHM: SIGTERM ends it with 0 within 0.5 s" ends_on_sigterm "$pid" 0.5
check "without MIT-SHM: it says nothing on the way" test ! -s "$logs/saver.log"

finish "$logs/saver.log"
