#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The screensaver program on its own in Xvfb, as a screensaver runs it: on the root window, and
# on a window of the test's named by XSCREENSAVER_WINDOW; with MIT-SHM and without. What it
# shows, that it follows a resize, and how it ends: 0 on SIGTERM and when its window goes away,
# one line and 1 for a window it cannot use.
#   saver-e2e.sh PATH_TO_PROGRAM PATH_TO_TEST_WINDOW
set -euo pipefail
program=$1 test_window=$2
here=$(dirname "$0")
source "$here/../../../scripts/xsession.sh"
source "$here/../../../scripts/checks.sh"
source "$here/saver-checks.sh"

# A window of the test's, driven through a coprocess: WINDOW holds its id.
open_window() {
    coproc WINDOW_PROC { "$test_window" "$@"; }
    read -r WINDOW <&"${WINDOW_PROC[0]}"
}
window_command() {
    local done
    echo "$*" >&"${WINDOW_PROC[1]}"
    read -r done <&"${WINDOW_PROC[0]}"
}

# One line on stderr and status 1, within 5 s, for each of these.
fails_with() {
    local expected=$1 status=0 out
    shift
    out=$("$@" 2>&1 >/dev/null) || status=$?
    if [[ $status -eq 1 && "$out" == "$expected" ]]; then
        return 0
    fi
    echo "  status $status, said: $out"
    return 1
}

# --- the root window of a 24-bit screen, with MIT-SHM ---------------------------------------
(
    start_xsession 640x480
    "$program" --root 2>"$XSESSION_DIR/saver.log" &
    pid=$!
    sleep 2
    check "--root: every pixel of the root window is a faded line colour" \
        only_faded_colours root 640x480+0+0
    check "--root: lime, purple and yellow are all drawn" draws_all_three root 640x480+0+0
    check "--root: the frame goes through a shared segment in the server" \
        grep -q 'memfd:skeinwell-frame' "/proc/$XSESSION_X_PID/maps"
    check "--root: the picture changes from frame to frame" picture_changes root
    check "SIGTERM ends it with 0 within 0.5 s" ends_on_sigterm "$pid" 0.5
    check "it says nothing on the way" test ! -s "$XSESSION_DIR/saver.log"
    exit "$failures"
) || failures=$((failures + $?))

# --- a screensaver's window, named by XSCREENSAVER_WINDOW -----------------------------------
(
    start_xsession 800x600
    open_window 400 300
    XSCREENSAVER_WINDOW=$WINDOW "$program" --root 2>"$XSESSION_DIR/saver.log" &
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
    check "a smaller window is followed: every pixel of 200 x 120 is a faded line colour" \
        only_faded_colours "$WINDOW" 200x120+0+0
    check "it draws on, at the smaller size" picture_changes "$WINDOW"
    window_command destroy
    check "destroying the window ends it with 0 within 1 s" ends_by_itself "$pid" 1
    check "it says nothing on the way" test ! -s "$XSESSION_DIR/saver.log"
    exec {WINDOW_PROC[1]}>&-
    exit "$failures"
) || failures=$((failures + $?))

# --- a 32-bit window (a TrueColor visual with alpha) ---------------------------------------
(
    start_xsession 640x480
    open_window 320 240 32
    "$program" --window-id "$WINDOW" &
    pid=$!
    sleep 1.5
    check "a 32-bit window: every pixel is a faded line colour" \
        only_faded_colours "$WINDOW" 320x240+0+0
    check "a 32-bit window: SIGTERM ends it with 0" ends_on_sigterm "$pid" 0.5
    exec {WINDOW_PROC[1]}>&-
    exit "$failures"
) || failures=$((failures + $?))

# --- without MIT-SHM, as on a remote display; a screen whose frame needs two requests ------
(
    XSESSION_XVFB_ARGS="-extension MIT-SHM" start_xsession 2560x1700
    "$program" --root 2>"$XSESSION_DIR/saver.log" &
    pid=$!
    sleep 2
    check "without MIT-SHM: every pixel of 2560 x 1700 is a faded line colour" \
        only_faded_colours root 2560x1700+0+0
    check "without MIT-SHM: the picture changes from frame to frame" picture_changes root
    check "without MIT-SHM: SIGTERM ends it with 0 within 0.5 s" ends_on_sigterm "$pid" 0.5
    check "without MIT-SHM: it says nothing on the way" test ! -s "$XSESSION_DIR/saver.log"
    exit "$failures"
) || failures=$((failures + $?))

# --- what it cannot use: one line, status 1 --------------------------------------------------
(
    start_xsession 320x240
    open_window 100 100 input-only
    check "a window that does not exist" fails_with \
        "skeinwell: there is no window 0x7fffff0 on DISPLAY=$DISPLAY" \
        "$program" --window-id 0x7fffff0
    check "XSCREENSAVER_WINDOW naming a window that does not exist" fails_with \
        "skeinwell: there is no window 0x7fffff0 on DISPLAY=$DISPLAY" \
        env XSCREENSAVER_WINDOW=0x7fffff0 "$program" --root
    check "an input-only window" fails_with \
        "skeinwell: cannot draw on window $WINDOW: it is an input-only window" \
        "$program" --window-id "$WINDOW"
    check "no display" fails_with \
        "skeinwell: cannot open the display: no X display could be reached at DISPLAY=:65000" \
        env DISPLAY=:65000 "$program" --root
    check "no window named" fails_with \
        "skeinwell: no window to draw on: run it from a screensaver, or give --root or --window-id ID; usage: skeinwell [--root | --window-id ID]" \
        "$program"
    check "an argument it does not know" fails_with \
        "skeinwell: unknown argument '-fps'; usage: skeinwell [--root | --window-id ID]" \
        "$program" --root -fps
    exec {WINDOW_PROC[1]}>&-
    exit "$failures"
) || failures=$((failures + $?))
(
    start_xsession 320x240x8
    check "an 8-bit screen" fails_with \
        "skeinwell: cannot draw on window $(root_id): its visual is 8-bit PseudoColor; only 24- or 32-bit TrueColor will do" \
        "$program" --root
    exit "$failures"
) || failures=$((failures + $?))
(
    start_xsession 320x240x16
    check "a 16-bit screen" fails_with \
        "skeinwell: cannot draw on window $(root_id): its visual is 16-bit TrueColor; only 24- or 32-bit TrueColor will do" \
        "$program" --root
    exit "$failures"
) || failures=$((failures + $?))

echo "$failures failed"
exit $((failures > 0))
