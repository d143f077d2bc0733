# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the screensaver program's tests: what a capture of a window holds, and how the
# program ended. WINDOW is a window id or "root"; GEOMETRY is WxH+X+Y within it.
#   only_faded_colours WINDOW GEOMETRY  every pixel is black or a line colour faded 0 or more
#                                       times (prints a few others when not)
#   draws_every_line WINDOW GEOMETRY    every line's colour at full strength is there
#   draws_nothing WINDOW GEOMETRY       no line colour at all, faded or not
#   picture_changes WINDOW [GEOMETRY]   two captures a quarter of a second apart differ (in
#                                       GEOMETRY, when given)
#   ends_on_sigterm PID SECONDS         SIGTERM ends PID with status 0 within SECONDS
#   ends_by_itself PID SECONDS          PID ends with status 0 within SECONDS, unasked
#   root_id                             the root window's id, as xwininfo writes it
#   open_window ARGUMENT...             a window of the test's (saver_test_window ARGUMENT...,
#                                       the program in $test_window), driven through a
#                                       coprocess: WINDOW holds its id
#   window_command COMMAND...           one of its commands (resize W H, move X Y, ...)
#   close_test_window                   closes the coprocess's input, and so the window

# Black, and each line colour faded 0 or more times (the test library's).
FADED_COLOURS=$(faded_line_colours)

# The distinct colours of a capture, one '#RRGGBB' a line; fails when there is no capture.
capture_colours() {
    local window=$1 geometry=$2 shot
    shot=$(mktemp --suffix=.png)
    if ! import -window "$window" "$shot" || ! convert "$shot" -crop "$geometry" +repage \
        -alpha off -depth 8 -unique-colors txt:- >"$shot.txt"; then
        echo "  no capture of $window" >&2
        rm -f "$shot" "$shot.txt"
        return 1
    fi
    grep -o '#[0-9A-F]\{6\}' "$shot.txt" | sort -u
    rm -f "$shot" "$shot.txt"
}

only_faded_colours() {
    local colours others
    colours=$(capture_colours "$1" "$2") || return 1
    others=$(comm -23 <(echo "$colours") <(echo "$FADED_COLOURS"))
    [[ -z "$others" ]] && return 0
    echo "  $(wc -l <<<"$others") other colours, among them: $(head -n5 <<<"$others" | tr '\n' ' ')"
    return 1
}

draws_every_line() {
    local colours lines line
    colours=$(capture_colours "$1" "$2") || return 1
    lines=$(line_colours) || return 1
    for line in $lines; do
        grep -qx "#$line" <<<"$colours" || return 1
    done
}

draws_nothing() {
    local colours
    colours=$(capture_colours "$1" "$2") || return 1
    [[ -z "$(comm -12 <(echo "$colours") <(grep -vx '#000000' <<<"$FADED_COLOURS"))" ]]
}

picture_changes() {
    local first second crop=()
    [[ -z "${2:-}" ]] || crop=(-crop "$2" +repage)
    first=$(import -window "$1" "${crop[@]}" rgb:- 2>/dev/null | md5sum)
    sleep 0.25
    second=$(import -window "$1" "${crop[@]}" rgb:- 2>/dev/null | md5sum)
    [[ "$first" != "$second" ]]
}

# ends_within PID SECONDS: waits in steps of 20 ms; the status when it ended, 124 (and the
# process killed) when it did not.
ends_within() {
    local pid=$1 steps i status=0
    steps=$(awk -v s="$2" 'BEGIN { print int(s * 50 + 0.5) }')
    for ((i = 0; i < steps; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.02
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "  still running after $2 s"
        kill -9 "$pid"
        wait "$pid" 2>/dev/null || true
        return 124
    fi
    wait "$pid" || status=$?
    ((status == 0)) || echo "  ended with status $status"
    return "$status"
}

ends_on_sigterm() {
    kill -TERM "$1"
    ends_within "$1" "$2"
}

ends_by_itself() {
    ends_within "$1" "$2"
}

root_id() {
    xwininfo -root | awk '/Window id/ {print $4}'
}

open_window() {
    coproc WINDOW_PROC { "$test_window" "$@"; }
    read -r WINDOW <&"${WINDOW_PROC[0]}"
}

window_command() {
    echo "$*" >&"${WINDOW_PROC[1]}"
    read -r _ <&"${WINDOW_PROC[0]}"
}

close_test_window() {
    local pid=$WINDOW_PROC_PID input=${WINDOW_PROC[1]}
    exec {input}>&-
    wait "$pid" || true
}
