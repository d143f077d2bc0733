#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The screensaver program's CPU share beside the floor's, side by side in one run: the floor
# (floor_saver) puts an unchanging picture of the same size whole through MIT-SHM 20 times a
# second, the path the screensaver's frames take. Each runs on the root window of an Xvfb of
# its own at 1920 x 1080 and at 3840 x 2160, in turn, ROUNDS rounds of SECONDS_EACH seconds,
# and is counted together with its X server, which does the copy to the screen. Where
# build/windows holds skeinwell.scr, that program's share under Wine at 1920 x 1080 (with Wine's
# own processes) goes beside them. Prints the ratios to the floor (the goal: 0.6x or less at
# both sizes); fails only when a program does not run.
#   shell/x11saver/bench/saver-cpu.sh [BUILD_DIR]   ROUNDS=3 SECONDS_EACH=10
#                                                   SIZES="1920x1080 3840x2160"
#                                                   SAVER=PROGRAM (another build of it)
#                                                   SCR=skeinwell.scr (one built elsewhere)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../../..
build=$(realpath -m "${1:-$root/build/release}")
rounds=${ROUNDS:-3}
seconds=${SECONDS_EACH:-10}
sizes=${SIZES:-1920x1080 3840x2160}
saver=${SAVER:-$build/shell/x11saver/skeinwell}
floor=$build/shell/x11saver/bench/floor_saver
# The Windows build's screensaver, where there is one; a Wine prefix of its own, since a prefix
# keeps the monitors of the display it first ran on.
scr=${SCR:-}
for candidate in "$root/build/windows/shell/win32scr/skeinwell.scr" "$root/build/windows/skeinwell.scr"; do
    [[ -z "$scr" && -f "$candidate" ]] && scr=$candidate
done
wine_prefix=$(realpath -m "$root/build/windows/wineprefix-bench")
source "$root/scripts/test-lib.sh"

# The processes of our Wine prefix: the program, its loader and Wine's own server.
wine_pids() {
    local dir
    for dir in /proc/[0-9]*; do
        grep -qzx "WINEPREFIX=$wine_prefix" "$dir/environ" 2>/dev/null && echo "${dir#/proc/}"
    done
    return 0
}
# Prints "PROGRAM SERVER", the shares in percent of one core once settled, of a program run on
# an Xvfb of its own at SIZE; fails when it is not running at the start or the end.
measure() {
    local kind=$1 size=$2 settle=2 pid programs share display
    shift 2
    start_xvfb display -screen 0 "${size}x24"
    # Wine takes seconds to start its own processes.
    [[ $kind != wine ]] || settle=8
    DISPLAY=$display "$@" >"$logs/$kind.log" 2>&1 &
    pid=$!
    sleep "$settle"
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "saver-cpu: $kind did not run at $size:" >&2
        cat "$logs/$kind.log" >&2
        return 1
    fi
    # Under Wine, what the program runs as: itself, its loader and Wine's own server.
    programs=$pid
    [[ $kind != wine ]] || programs=$(wine_pids)
    share=$(cpu_share "$seconds" "$programs" "$XVFB_PID")
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "saver-cpu: $kind ended early at $size:" >&2
        cat "$logs/$kind.log" >&2
        return 1
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    if [[ $kind == wine ]]; then
        WINEPREFIX=$wine_prefix wineserver -k 2>/dev/null || true
    fi
    kill "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null || true
    echo "$share"
}

logs=$(mktemp -d)
at_exit 'rm -rf "$logs"'
if [[ -n "$scr" ]]; then
    bash "$root/scripts/wine-run.sh" "$wine_prefix" --init
    at_exit 'WINEPREFIX=$wine_prefix wineserver -k 2>/dev/null || true'
fi
for size in $sizes; do
    f_total=0 fx_total=0 s_total=0 sx_total=0 w_total=0 wx_total=0
    wine=false
    [[ $size == 1920x1080 && -n "$scr" && -f "$scr" ]] && wine=true
    for ((round = 1; round <= rounds; round++)); do
        # A program that does not run ends the benchmark, with its output.
        out=$(measure floor "$size" "$floor") || exit 1
        read -r f fx <<<"$out"
        out=$(measure saver "$size" "$saver" --root) || exit 1
        read -r s sx <<<"$out"
        line="$size round $round: floor ${f}% of a core + X server ${fx}%, screensaver ${s}% + ${sx}%"
        w=0 wx=0
        if $wine; then
            out=$(measure wine "$size" bash "$root/scripts/wine-run.sh" "$wine_prefix" "$scr" /s) ||
                exit 1
            read -r w wx <<<"$out"
            line+=", skeinwell.scr under Wine ${w}% + ${wx}%"
        fi
        echo "$line"
        read -r f_total fx_total s_total sx_total w_total wx_total <<<"$(awk -v a="$f_total" \
            -v b="$f" -v c="$fx_total" -v d="$fx" -v e="$s_total" -v g="$s" -v h="$sx_total" \
            -v i="$sx" -v j="$w_total" -v k="$w" -v l="$wx_total" -v m="$wx" \
            'BEGIN {print a + b, c + d, e + g, h + i, j + k, l + m}')"
    done
    awk -v size="$size" -v n="$rounds" -v f="$f_total" -v fx="$fx_total" -v s="$s_total" \
        -v sx="$sx_total" -v w="$w_total" -v wx="$wx_total" -v wine="$wine" 'BEGIN {
        floor = (f + fx) / n
        printf "%s mean: floor %.2f%% of a core (program %.2f%%, X server %.2f%%), screensaver %.2f%% (%.2f%%, %.2f%%), ratio %.2fx (goal <= 0.6x)",
            size, floor, f / n, fx / n, (s + sx) / n, s / n, sx / n, (floor > 0 ? (s + sx) / n / floor : 0)
        if (wine == "true")
            printf "; skeinwell.scr under Wine %.2f%% (%.2f%%, %.2f%%), ratio %.2fx",
                (w + wx) / n, w / n, wx / n, (floor > 0 ? (w + wx) / n / floor : 0)
        printf "\n"
    }'
done
