#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The screensaver program against what a hostile desktop or a tight account does to it: events
# that other clients send, windows far bigger than any screen, a server that stops reading, no
# shared memory to be had, and limits on file sizes and descriptors. It goes on drawing, or
# ends with one line and status 1; a stop signal ends it with 0 whatever the server does.
#   hostile-e2e.sh PATH_TO_PROGRAM PATH_TO_TEST_WINDOW PATH_TO_FAILING_MEMFD [sanitized]
# With "sanitized" the cases that limit memory, and the one that gives the fewest descriptors
# it needs, are skipped.
set -euo pipefail
program=$1 test_window=$2 failing_memfd=$3 sanitized=${4:-}
here=$(dirname "$0")
source "$here/../../../scripts/test-lib.sh"
source "$here/saver-checks.sh"
logs=$(mktemp -d)
at_exit 'rm -rf "$logs"'
[[ $sanitized == sanitized ]] || test_set_prereq UNSANITIZED

running() { kill -0 "$1" 2>/dev/null; }
shares_memory() { grep -q 'memfd:skeinwell-frame' "/proc/$XVFB_PID/maps"; }
# The part of the screen at GEOMETRY shows only the test window's own grey: nothing drawn.
only_the_windows_grey() {
    [[ "$(capture_colours root "$1")" == "#808080" ]]
}

start_xvfb display -screen 0 800x600x24
export DISPLAY=$display

# --- events another client sends: they say nothing of the window -----------------------------
# A fake 1 x 1 would stop the frames; a fake 100 x 100 would leave the rest of the window still;
# a fake destruction would end the program.
for fake in "fake-resize 1 1" "fake-resize 100 100" "fake-destroy"; do
    open_window 400 300
    "$program" --window-id "$WINDOW" 2>"$logs/saver.log" &
    pid=$!
    sleep 1
    window_command "$fake"
    sleep 0.5
    CHECK_PREFIX="$fake from another client: "
    check "it draws on beyond a 100 x 100 corner" picture_changes "$WINDOW" 300x300+100+0
    check "every pixel of 400 x 300 is a faded line colour" only_faded_colours "$WINDOW" 400x300+0+0
    check "SIGTERM ends it with 0 within 0.5 s" ends_on_sigterm "$pid" 0.5
    CHECK_PREFIX=
    close_test_window
done

# --- windows far bigger than a screen: the top-left 16384 x 16384 is drawn --------------------
# Each one placed so that the screen shows where the drawn part ends: 384 pixels drawn, and
# then the window's own grey.
while read -r width height x y drawn grey; do
    open_window 200 200
    window_command resize "$width" "$height"
    window_command move "$x" "$y"
    "$program" --window-id "$WINDOW" 2>"$logs/saver.log" &
    pid=$!
    sleep 1.5
    CHECK_PREFIX="a window of $width x $height at $x, $y: "
    check "it draws up to the 16384th pixel" only_faded_colours root "$drawn"
    check "and nothing beyond it" only_the_windows_grey "$grey"
    check "SIGTERM ends it with 0 within 0.5 s" ends_on_sigterm "$pid" 0.5
    check "it says nothing on the way" test ! -s "$logs/saver.log"
    CHECK_PREFIX=
    close_test_window
done <<'EOF'
65535 200 -16000 0 384x200+0+0 416x200+384+0
200 65535 0 -16000 200x384+0+0 200x216+0+384
EOF
# The biggest frame still needs its memory: where there is too little, one line. The sanitizers
# need more address space than that for themselves.
fails_in_500_mb() {
    local status=0 said
    said=$( (ulimit -v 500000 && exec "$program" --window-id "$WINDOW") 2>&1) || status=$?
    [[ "$status:$said" == "1:skeinwell: cannot go on: out of memory" ]] ||
        { echo "  status $status, said: $said"; return 1; }
}
open_window 65535 65535
check --needs UNSANITIZED "a window of 65535 x 65535 in 500 MB of address space: one line, status 1" \
    fails_in_500_mb
close_test_window

# --- no shared segment to be had: plain images instead ----------------------------------------
# A file-size limit below the frame's 1.9 MB (ftruncate fails with EFBIG, and SIGXFSZ would end
# the program with a core), and memfd_create refused in each way it can be.
no_segment_runs() {
    local description=$1 pid
    shift
    "$@" 2>"$logs/saver.log" &
    pid=$!
    sleep 1.5
    CHECK_PREFIX="$description: "
    check "it runs" running "$pid"
    check "without a shared segment" eval '! shares_memory'
    check "every pixel of the root window is a faded line colour" \
        only_faded_colours root 800x600+0+0
    check "the picture changes" picture_changes root
    check "SIGTERM ends it with 0 within 0.5 s" ends_on_sigterm "$pid" 0.5
    check "it says nothing on the way" test ! -s "$logs/saver.log"
    CHECK_PREFIX=
}
no_segment_runs "ulimit -f 1000" sh -c 'ulimit -f 1000 && exec "$0" --root' "$program"
for error in ENOSYS EPERM EMFILE; do
    no_segment_runs "memfd_create failing with $error" env MEMFD_FAILS_WITH=$error \
        LD_PRELOAD="$failing_memfd" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
        "$program" --root
done
# Too few descriptors to start at all is said as such, counting those it was started with; the
# fewest it needs are enough. with_files LIMIT OPEN COMMAND... runs COMMAND with OPEN
# descriptors open (stdin, stdout, stderr and more) and at most LIMIT, in place of the shell
# that calls it: in a subshell, $(...) or &.
with_files() {
    exec bash -c 'for fd in /proc/$$/fd/*; do fd=${fd##*/}; ((fd < 3)) || eval "exec $fd>&-"; done
        for ((fd = 3; fd < $1; fd++)); do eval "exec $fd</dev/null"; done
        ulimit -n "$0" && shift && exec "$@"' "$@"
}
while read -r limit open needed; do
    status=0
    said=$(with_files "$limit" "$open" "$program" --root 2>&1) || status=$?
    check "ulimit -n $limit with $open open: one line naming the limit, status 1 ($said)" \
        test "$status:$said" = "1:skeinwell: cannot start: the limit on open files is $limit (ulimit -n), and Skeinwell needs at least $needed"
done <<'EOF'
5 3 6
6 4 7
EOF
# The sanitizers open descriptors of their own (a pipe to test memory through) as it runs.
runs_with_the_fewest_files() {
    local pid
    with_files 6 3 "$program" --root 2>"$logs/saver.log" &
    pid=$!
    sleep 1.5
    shares_memory || { echo "  no shared segment"; kill "$pid"; wait "$pid"; return 1; }
    ends_on_sigterm "$pid" 0.5 && test ! -s "$logs/saver.log"
}
check --needs UNSANITIZED \
    "ulimit -n 6 with 3 open: it draws through a shared segment, silent, and SIGTERM ends it with 0" \
    runs_with_the_fewest_files

# --- a server that stops reading: a stop signal still ends the program at once ---------------
# Without shared memory every frame goes down the socket, and a stopped server soon leaves the
# program waiting in a write; one stopped before the program starts leaves it waiting for the
# server's greeting.
start_xvfb display -screen 0 2560x1700x24 -extension MIT-SHM
export DISPLAY=$display
for signal in TERM INT; do
    "$program" --root 2>"$logs/saver.log" &
    pid=$!
    sleep 1.5
    kill -STOP "$XVFB_PID"
    sleep 1
    kill -"$signal" "$pid"
    check "the server stopped while it draws: SIG$signal ends it with 0 within 0.5 s" \
        ends_within "$pid" 0.5
    kill -CONT "$XVFB_PID"
done
kill -STOP "$XVFB_PID"
"$program" --root 2>"$logs/saver.log" &
pid=$!
sleep 1
check "the server stopped before it starts: SIGTERM ends it with 0 within 0.5 s" \
    ends_on_sigterm "$pid" 0.5
kill -CONT "$XVFB_PID"

finish "$logs/saver.log"
