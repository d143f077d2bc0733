#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Wayland screensaver program in a real compositor: sway 1.7 headless, as an idle daemon
# runs it. What it shows on three outputs (two of one size) and on one added while it runs and
# one at scale 2, that nothing stays stale, that the pointer is hidden; what it asks of the
# compositor (the frame timer, damage only where the frame changed, no buffer drawn while
# held); what the settings' options draw on every output; what ends it (a key, a click, a
# pointer moved beyond the slack, SIGTERM and SIGINT, also with the compositor stopped; not a
# 1- or 4-pixel move), swayidle starting it, and its one line and status 1 for a bad option,
# without memory or room for its frames, when the compositor goes away, under weston, which has
# no layer-shell, and with no display.
#   wayland-saver-e2e.sh PATH_TO_PROGRAM PATH_TO_SEAT_HELPER [sanitized]
# With "sanitized" the case of too little memory is skipped: the sanitizers need more.
set -euo pipefail
program=$1 seat_helper=$2 build=${3:-}
here=$(dirname "$0")
source "$here/sway-session.sh"
source "$here/../../qt/tests/weston-session.sh"
# The expected palette (FADED_COLOURS, from the build's line colours, and LINE_COLOURS, the
# classic ones), shared with the X11 program's tests.
source "$here/../../x11saver/tests/saver-checks.sh"
[[ $build == sanitized ]] || test_set_prereq UNSANITIZED
shots=$(mktemp -d)
at_exit 'rm -rf "$shots"'

# The distinct colours of a capture, one '#RRGGBB' a line.
colours_of() {
    convert "$1" -alpha off -depth 8 -unique-colors txt:- | grep -o '#[0-9A-F]\{6\}' | sort -u
}

# Every pixel of the output's capture is black or a faded line colour: of the build's line
# colours faded by the design's factor, or of those COLOURS (RRGGBB) faded by FACTOR / 256.
#   output_only_faded OUTPUT [FACTOR COLOUR...]
output_only_faded() {
    local shot others faded=$FADED_COLOURS
    (($# > 1)) && faded=$(faded_colour_list "${@:2}" | sort -u)
    shot=$(mktemp "$shots/only.XXXXXX.png")
    capture "$1" "$shot" || return 1
    others=$(comm -23 <(colours_of "$shot") <(echo "$faded"))
    [[ -z "$others" ]] && return 0
    echo "  $(wc -l <<<"$others") other colours, among them: $(head -n5 <<<"$others" | tr '\n' ' ')"
    return 1
}

# Each COLOUR (RRGGBB) is on the output at full strength; without any, every line's colour.
#   output_draws OUTPUT [COLOUR...]
output_draws() {
    local shot lines
    shot=$(mktemp "$shots/lines.XXXXXX.png")
    capture "$1" "$shot" || return 1
    if (($# > 1)); then
        lines=("${@:2}")
    else
        mapfile -t lines < <(line_colours)
        ((${#lines[@]})) || return 1
    fi
    has_full_colours "$(colours_of "$shot")" "${lines[@]}"
}

# The output shows something other than black (a frame has come).
output_drawn() {
    local shot
    shot=$(mktemp "$shots/drawn.XXXXXX.png")
    capture "$1" "$shot" 2>/dev/null && [[ "$(colours_of "$shot" | wc -l)" -gt 1 ]]
}

# Three captures a second apart: a tile never put on screen again leaves its trail as it was
# in both pairs, whereas a line that sweeps the same place again at the same fade level, which
# the comparison allows only so far, does so in one pair at most.
nothing_stale_on() {
    local output=$1 first second third said
    first=$shots/$output-1.png second=$shots/$output-2.png third=$shots/$output-3.png
    capture "$output" "$first" && sleep 1 && capture "$output" "$second" && sleep 1 &&
        capture "$output" "$third" || return 1
    said=$(stale_pixels "$first" "$second") && { echo "  $said"; return 0; }
    echo "  first pair: $said"
    said=$(stale_pixels "$second" "$third") && { echo "  $said"; return 0; }
    echo "  second pair: $said"
    return 1
}

# Two outputs of the same size, captured in one go, show different pictures: the places their
# trails cover differ in more than half of them (one animation a frame apart differs in a few).
different_pictures() {
    local a=$shots/$1.png b=$shots/$2.png differ lit
    capture "$1" "$a" && capture "$2" "$b" || return 1
    convert "$a" -fill white +opaque black "$a.mask.png"
    convert "$b" -fill white +opaque black "$b.mask.png"
    differ=$(compare -metric AE "$a.mask.png" "$b.mask.png" null: 2>&1 || true)
    lit=$(convert "$a.mask.png" -format '%[fx:int(mean * w * h)]' info:)
    echo "  lit in one and not the other: $differ pixels; lit in $1: $lit"
    awk -v d="${differ%% *}" -v l="$lit" 'BEGIN {exit !(l > 0 && d > l / 2)}'
}

# Drawn in device pixels: the picture is not made of 2 x 2 blocks, as one drawn at half the
# size and doubled by the compositor would be. The same comparison must see the blocks in the
# capture made blocky.
blocky() {
    local differ
    convert "$1" -sample 50% -sample 200% "$1.blocks.png"
    differ=$(compare -metric AE "$1" "$1.blocks.png" null: 2>&1 || true)
    ((${differ%% *} == 0))
}
device_pixels() {
    local shot=$shots/scaled.png
    capture "$1" "$shot" || return 1
    [[ "$(identify -format %wx%h "$shot")" == "$2" ]] || {
        echo "  the capture is $(identify -format %wx%h "$shot"), not $2"
        return 1
    }
    convert "$shot" -sample 50% -sample 200% "$shot.made-blocky.png"
    blocky "$shot.made-blocky.png" && ! blocky "$shot"
}

# Starts the program with ARGUMENTS; PID is its process, and it has drawn on OUTPUT.
#   start_saver OUTPUT [ARGUMENT...]
start_saver() {
    "$program" "${@:2}" 2>"$shots/saver.log" &
    pid=$!
    wait_for_start skeinwell-wayland "$pid" "$shots/saver.log" output_drawn "$1"
}
# It ends with status 0 within 5 s of what was done to it.
ends_with_0() {
    local status=0
    wait_for_exit "$pid" 5 || status=$?
    ((status == 0)) || echo "  status $status"
    ((status == 0))
}
still_runs() {
    sleep 1
    kill -0 "$pid" 2>/dev/null
}

# One line on stderr that matches a pattern, and status 1 (fails_with, for a line known whole).
fails_with_line_like() {
    local pattern=$1 status=0 out
    shift
    out=$("$@" 2>&1 >/dev/null) || status=$?
    # shellcheck disable=SC2053 # a pattern
    [[ $status -eq 1 && "$(wc -l <<<"$out")" -eq 1 && "$out" == $pattern ]] && return 0
    echo "  status $status, said: $out"
    return 1
}

# --- three outputs, two of one size, with the pointer over the first ---------------------
start_sway "$seat_helper"
sway_do create_output
sway_do create_output
sway_do seat - cursor set 640 360
# One seed for the benchmarks' runs, as they fix it: each output's own salt must still keep the
# pictures apart.
SKEINWELL_SEED=1 start_saver HEADLESS-1
for output in HEADLESS-2 HEADLESS-3; do
    wait_for_start skeinwell-wayland "$pid" "$shots/saver.log" output_drawn "$output"
done
check "the pointer is hidden, and every pixel of the 1280 x 720 output is a faded line colour" \
    output_only_faded HEADLESS-1
for output in HEADLESS-2 HEADLESS-3; do
    check "$output (1920 x 1080): every pixel is a faded line colour" output_only_faded "$output"
done
for output in HEADLESS-1 HEADLESS-2 HEADLESS-3; do
    check "$output: every line's colour is drawn" output_draws "$output"
    check "$output: a second later, and another, nothing stayed stale" nothing_stale_on "$output"
done
check "the two 1920 x 1080 outputs show pictures of their own" \
    different_pictures HEADLESS-2 HEADLESS-3

kill -TERM "$pid"
wait "$pid" || true

# What it asks of the compositor, from libwayland's log of its requests and events: LOG holds
# it. Each surface's first frame is damaged whole and the frames after it only in part; no
# buffer is attached again before the compositor has released it.
frames_as_asked() {
    awk '
    function id(text, kind) { match(text, kind "@[0-9]+"); return substr(text, RSTART, RLENGTH) }
    function args(text) { sub(/^[^(]*\(/, "", text); sub(/\).*$/, "", text); return text }
    /-> wl_shm_pool@[0-9]+\.create_buffer\(/ {
        split(args($0), a, ", "); pixels[id(a[1], "wl_buffer")] = a[3] * a[4] }
    /-> wl_surface@[0-9]+\.attach\(wl_buffer@/ {
        s = id($0, "wl_surface"); b = id(args($0), "wl_buffer")
        if (held[b]) reattached++
        held[b] = 1; attached[s] = b; damage[s] = 0 }
    /-> wl_surface@[0-9]+\.damage_buffer\(/ {
        split(args($0), a, ", "); damage[id($0, "wl_surface")] += a[3] * a[4] }
    /-> wl_surface@[0-9]+\.commit\(\)/ {
        s = id($0, "wl_surface"); b = attached[s]
        if (b == "") next
        whole = pixels[b]
        if (!frames[s]++) { if (damage[s] < whole) firstPart++ }
        else { later++; if (damage[s] >= whole) laterWhole++; share += damage[s] / whole }
        attached[s] = "" }
    / wl_buffer@[0-9]+\.release\(\)/ { held[id($0, "wl_buffer")] = 0 }
    END {
        printf "  %d frames after the first, %.0f %% of a frame damaged on average, %d damaged whole; %d first frames in part; %d buffers attached while held\n",
            later, later ? 100 * share / later : 0, laterWhole, firstPart, reattached
        exit !(later >= 20 && laterWhole == 0 && firstPart == 0 && reattached == 0)
    }' "$1"
}
WAYLAND_DEBUG=client "$program" 2>"$shots/requests.log" &
pid=$!
sleep 2
check "frames come from a timer that repeats every 50 ms on the monotonic clock" \
    ticks_every_50_ms "$pid"
kill -TERM "$pid"
wait "$pid" || true
check "only what changed is damaged after each output's first frame, and no buffer is drawn while the compositor holds it" \
    frames_as_asked "$shots/requests.log"

# --- the settings' options, on every output ------------------------------------------------
start_saver HEADLESS-1 --lines 7 --trail shortest
wait_for_start skeinwell-wayland "$pid" "$shots/saver.log" output_drawn HEADLESS-2
sleep 2
for output in HEADLESS-1 HEADLESS-2; do
    check "$output, --lines 7 --trail shortest: every pixel is one of the seven colours, faded by 224/256" \
        output_only_faded "$output" 224 "${LINE_COLOURS[@]:0:7}"
    check "$output, --lines 7: the seven lines' colours are drawn, and lime once faded by 224/256" \
        within_seconds output_draws "$output" "${LINE_COLOURS[@]:0:7}" 00DF00
done
kill -TERM "$pid"
check "with options, SIGTERM ends it with 0" ends_with_0

start_saver HEADLESS-1

# --- outputs that come and change while it runs -------------------------------------------
sway_do create_output
check "an output added while it runs is drawn on" \
    wait_for_start skeinwell-wayland "$pid" "$shots/saver.log" output_drawn HEADLESS-4
check "the added output: every pixel is a faded line colour" output_only_faded HEADLESS-4
sway_do output HEADLESS-1 scale 2
sleep 1
check "at scale 2: every pixel is a faded line colour" output_only_faded HEADLESS-1
check "at scale 2: drawn in the output's 1280 x 720 device pixels, not in 2 x 2 blocks" \
    device_pixels HEADLESS-1 1280x720
check "at scale 2: nothing stayed stale" nothing_stale_on HEADLESS-1
sway_do output HEADLESS-1 scale 1

# --- what ends it, and what does not -------------------------------------------------------
sway_do seat - cursor move 1 0
check "a 1-pixel pointer move does not end it" still_runs
sway_do seat - cursor move 0 4
check "nor does a move of 4 pixels from where the pointer entered" still_runs
sway_do seat - cursor move 0 2
check "a pointer moved 6 pixels from where it entered ends it with 0" ends_with_0
check "it said nothing on the way" test ! -s "$shots/saver.log"

start_saver HEADLESS-1
sway_do seat - cursor press button1
check "a click ends it with 0" ends_with_0
sway_do seat - cursor release button1

start_saver HEADLESS-1
wtype a
check "a key (wtype, through the virtual-keyboard protocol) ends it with 0" ends_with_0

start_saver HEADLESS-1
kill -TERM "$pid"
check "SIGTERM ends it with 0" ends_with_0

start_saver HEADLESS-1
kill -INT "$pid"
check "SIGINT ends it with 0" ends_with_0

# --- started by the idle daemon ------------------------------------------------------------
saver_of() {
    local child
    for child in $(pgrep -P "$1" 2>/dev/null); do
        [[ "$(readlink "/proc/$child/exe" 2>/dev/null)" == "$(realpath "$program")" ]] &&
            echo "$child" && return 0
        saver_of "$child" && return 0
    done
    return 1
}
# (wait_for_start keeps the pid it watches in a variable named pid.)
idle_started() { idle_saver=$(saver_of "$idle_pid") && output_drawn HEADLESS-1; }
swayidle -w timeout 1 "$program" >"$shots/swayidle.log" 2>&1 &
idle_pid=$!
check "swayidle's 1 s timeout starts it" \
    wait_for_start swayidle "$idle_pid" "$shots/swayidle.log" idle_started
gone_after_input() {
    local started=$idle_saver i
    sway_do seat - cursor move 40 40
    for ((i = 0; i < 50; i++)); do
        kill -0 "$started" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}
check "a pointer move ends the one swayidle started" gone_after_input
kill "$idle_pid"
wait "$idle_pid" 2>/dev/null || true

# --- what it cannot go on without -----------------------------------------------------------
# Room for the program and libwayland, not for four outputs' frames; a file-size limit below
# the first output's buffers, which are a file in memory.
check --needs UNSANITIZED "no memory for its frames: one line, status 1" fails_with_line_like \
    'skeinwell-wayland: cannot go on: *memory*' bash -c 'ulimit -v 45000 && exec "$1"' _ "$program"
check "a file-size limit below its buffers: one line, status 1" fails_with \
    "skeinwell-wayland: cannot go on: cannot make room for a 1280 x 720 frame: File too large" \
    bash -c 'ulimit -f 1000 && exec "$1"' _ "$program"

# The compositor stopped: SIGTERM still ends it at once. Then gone: one line, status 1.
start_saver HEADLESS-1
kill -STOP "$SWAY_PID"
kill -TERM "$pid"
check "with the compositor stopped, SIGTERM still ends it with 0" ends_with_0
kill -CONT "$SWAY_PID"
start_saver HEADLESS-1
kill -KILL "$SWAY_PID"
wait "$SWAY_PID" 2>/dev/null || true
SWAY_PID=""
lost_with_one_line() {
    local status=0
    wait_for_exit "$pid" 5 || status=$?
    [[ $status -eq 1 && "$(wc -l <"$shots/saver.log")" -eq 1 ]] &&
        grep -qx 'skeinwell-wayland: cannot go on: lost the connection to the compositor: .*' \
            "$shots/saver.log" && return 0
    echo "  status $status, said: $(cat "$shots/saver.log")"
    return 1
}
check "the compositor gone: one line, status 1" lost_with_one_line
stop_sway

# --- bad options, refused before any display is opened; --help ------------------------------
while IFS='|' read -r arguments line; do
    # shellcheck disable=SC2086 # the words are the arguments
    check "$arguments: one line, status 1" fails_with "skeinwell-wayland: $line" \
        env -u WAYLAND_DISPLAY -u WAYLAND_SOCKET "$program" $arguments
done <<'EOF'
--lines 13|--lines '13': lines is a whole number from 1 to 12
--pen-width 2.5|--pen-width '2.5': pen-width is a whole number from 1 to 8
--trail forever|--trail 'forever': trail is one of shortest, short, normal, long, longest
--speed 2 --colours|--colours needs a value: colours is one of classic, changing
--speed 2 --lines 4 -speed 2|-speed is given twice
--root|unknown argument '--root'; skeinwell-wayland --help lists the options
EOF
help_lists_the_options() {
    local help name
    help=$(env -u WAYLAND_DISPLAY "$program" --help) || return 1
    [[ "$(head -n1 <<<"$help")" == "usage: skeinwell-wayland" ]] || { echo "  said: $help"; return 1; }
    for name in lines pen-width trail speed colours; do
        grep -q "^    \[--$name " <<<"$help" || { echo "  no --$name in: $help"; return 1; }
    done
}
check "--help: the usage and every setting's option, status 0" help_lists_the_options

# --- no display, and a compositor without layer-shell ---------------------------------------
check "no Wayland display: one line, status 1" fails_with \
    "skeinwell-wayland: cannot start: no Wayland display is set (WAYLAND_DISPLAY is empty)" \
    env -u WAYLAND_DISPLAY -u WAYLAND_SOCKET "$program"
check "a display that is not there: one line, status 1" fails_with \
    "skeinwell-wayland: cannot start: no Wayland compositor could be reached at WAYLAND_DISPLAY='wayland-none': No such file or directory" \
    env WAYLAND_DISPLAY=wayland-none "$program"
check "a display name with a line break and an escape: shown escaped, on one line" fails_with \
    "skeinwell-wayland: cannot start: no Wayland compositor could be reached at WAYLAND_DISPLAY='a\\nb\\x1b[31m': No such file or directory" \
    env WAYLAND_DISPLAY=$'a\nb\e[31m' "$program"
start_weston
check "under weston, which has no layer-shell: one line naming it, status 1" fails_with \
    "skeinwell-wayland: cannot start: weston offers no layer-shell (zwlr_layer_shell_v1), which the screensaver draws with; sway, KDE Plasma, Hyprland, river, labwc and Wayfire offer it, GNOME does not" \
    "$program"
stop_weston

finish "$shots/swayidle.log" "$shots/saver.log" "${SWAY_DIR:+$SWAY_DIR/sway.log}"
