# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the screensaver programs' tests (the Wayland one's too): what a capture of a
# window holds, the frame timer, and how the program ended. WINDOW is a window id or "root"; GEOMETRY is WxH+X+Y within it.
#   only_faded_colours WINDOW GEOMETRY [FACTOR COLOUR...]
#                                       every pixel is black or a line colour faded 0 or more
#                                       times (prints a few others when not): the build's line
#                                       colours and the design's fade, or those colours (RRGGBB)
#                                       faded by FACTOR / 256
#   draws_every_line WINDOW GEOMETRY    every line's colour at full strength is there
#   draws_full_colours WINDOW GEOMETRY COLOUR...
#                                       each COLOUR (RRGGBB) is there at full strength
#   widest_square WINDOW GEOMETRY COLOUR
#                                       prints the side of the largest square all of COLOUR
#   fails_with LINE COMMAND...          COMMAND says LINE alone on stderr and ends with 1
#   draws_nothing WINDOW GEOMETRY       no line colour at all, faded or not
#   picture_changes WINDOW [GEOMETRY]   two captures a quarter of a second apart differ (in
#                                       GEOMETRY, when given)
#   ends_on_sigterm PID SECONDS         SIGTERM ends PID with status 0 within SECONDS
#   ends_by_itself PID SECONDS          PID ends with status 0 within SECONDS, unasked
#   root_id                             the root window's id, as xwininfo writes it
#   ticks_every_50_ms PID               PID has a kernel timer on the monotonic clock that
#                                       repeats every 50 ms, so that no frame's lateness
#                                       moves the next one
#   open_window ARGUMENT...             a window of the test's (saver_test_window ARGUMENT...,
#                                       the program in $test_window), driven through a
#                                       coprocess: WINDOW holds its id
#   window_command COMMAND...           one of its commands (resize W H, move X Y, ...)
#   close_test_window                   closes the coprocess's input, and so the window
#   within_seconds COMMAND...           polls for up to 6 s: COMMAND... succeeds on one capture
#   LINE_COLOURS                        the lines' classic colours in order, RRGGBB each

# Black, and each line colour faded 0 or more times (the test library's).
FADED_COLOURS=$(faded_line_colours)

# Written apart from the core's table, so that a wrong one there is caught.
# shellcheck disable=SC2034 # for the sourcing tests
LINE_COLOURS=(00FF00 800080 FFFF00 00FFFF FF0000 1E90FF FF8C00 8A2BE2 FF69B4 00FF7F 0000FF 7FFF00)

# Black, and each COLOUR faded by floor(c * FACTOR / 256) a channel until it is black:
#   faded_colour_list FACTOR COLOUR...
faded_colour_list() {
    local factor=$1 colour r g b
    shift
    for colour in "$@"; do
        r=$((16#${colour:0:2})) g=$((16#${colour:2:2})) b=$((16#${colour:4:2}))
        while ((r + g + b > 0)); do
            printf '#%02X%02X%02X\n' "$r" "$g" "$b"
            r=$((r * factor / 256)) g=$((g * factor / 256)) b=$((b * factor / 256))
        done
    done
    echo '#000000'
}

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
    local colours others faded=$FADED_COLOURS
    (($# > 2)) && faded=$(faded_colour_list "${@:3}" | sort -u)
    colours=$(capture_colours "$1" "$2") || return 1
    others=$(comm -23 <(echo "$colours") <(echo "$faded"))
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

draws_full_colours() {
    local colours
    colours=$(capture_colours "$1" "$2") || return 1
    has_full_colours "$colours" "${@:3}"
}

widest_square() {
    import -window "$1" -crop "$2" +repage -depth 8 ppm:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
# A binary PPM: "P6", width, height, 255, then the pixels.
fields, at = [], 0
while len(fields) < 4:
    while data[at:at + 1].isspace():
        at += 1
    start = at
    while not data[at:at + 1].isspace():
        at += 1
    fields.append(data[start:at])
at += 1
width, height = int(fields[1]), int(fields[2])
colour = bytes.fromhex(sys.argv[1])
# side[x]: the largest square of the colour whose bottom-right corner is (x, y).
widest, above = 0, [0] * (width + 1)
for y in range(height):
    row, here = data[at + 3 * width * y:at + 3 * width * (y + 1)], [0] * (width + 1)
    for x in range(width):
        if row[3 * x:3 * x + 3] == colour:
            here[x + 1] = 1 + min(above[x], above[x + 1], here[x])
            widest = max(widest, here[x + 1])
    above = here
print(widest)
' "$3"
}

fails_with() {
    local expected=$1 status=0 out
    shift
    out=$("$@" 2>&1 >/dev/null) || status=$?
    [[ $status -eq 1 && "$out" == "$expected" ]] && return 0
    echo "  status $status, said: $out"
    return 1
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

ticks_every_50_ms() {
    local info
    for info in /proc/"$1"/fdinfo/*; do
        awk '/^clockid: 1$/ {c = 1} /^it_interval: \(0, 50000000\)$/ {i = 1}
            END {exit !(c && i)}' "$info" 2>/dev/null && return 0
    done
    return 1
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

within_seconds() {
    local i
    for ((i = 0; i < 20; i++)); do
        "$@" >/dev/null && return 0
        sleep 0.3
    done
    "$@"
}
