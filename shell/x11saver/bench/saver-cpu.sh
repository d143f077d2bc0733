#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The screensaver program's CPU share beside the floor's, side by side in one run: the floor
# (floor_saver) puts an unchanging picture of the same size whole through MIT-SHM 20 times a
# second, the path the screensaver's frames take. Each runs on the root window of an Xvfb of
# its own at 1920 x 1080 and at 3840 x 2160, in turn, ROUNDS rounds of SECONDS_EACH seconds,
# and is counted together with its X server, which does the copy to the screen. The seed
# decides how long the lines are, and so what a frame costs: the screensaver runs once for each
# of SEEDS (through SKEINWELL_SEED), and each seed's ratio to the floor is printed with their
# median. Where build/windows holds skeinwell.scr and skeinwell.exe, the screensaver under Wine
# at 1920 x 1080 (with Wine's own processes) goes beside them, for each seed, as a ratio to the
# window program under Wine. Fails only when a program does not run.
#   shell/x11saver/bench/saver-cpu.sh [BUILD_DIR]   ROUNDS=3 SECONDS_EACH=10 SEEDS="1 2 3"
#                                                   SIZES="1920x1080 3840x2160"
#                                                   SAVER=PROGRAM (another build of it)
#                                                   SCR=skeinwell.scr EXE=skeinwell.exe
#                                                   (ones built elsewhere)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../../..
build=$(realpath -m "${1:-$root/build/release}")
rounds=${ROUNDS:-3}
seconds=${SECONDS_EACH:-10}
sizes=${SIZES:-1920x1080 3840x2160}
read -ra seeds <<<"${SEEDS:-1 2 3}"
saver=${SAVER:-$build/shell/x11saver/skeinwell}
floor=$build/shell/x11saver/bench/floor_saver
# The Windows build's screensaver and window program, where there are both; a Wine prefix of
# their own, since a prefix keeps the monitors of the display it first ran on.
scr=${SCR:-}
for candidate in "$root/build/windows/shell/win32scr/skeinwell.scr" "$root/build/windows/skeinwell.scr"; do
    [[ -z "$scr" && -f "$candidate" ]] && scr=$candidate
done
exe=${EXE:-}
for candidate in "$root/build/windows/shell/win32/skeinwell.exe" "$root/build/windows/skeinwell.exe"; do
    [[ -z "$exe" && -f "$candidate" ]] && exe=$candidate
done
[[ -n "$scr" && -f "$scr" && -n "$exe" && -f "$exe" ]] || scr=""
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
# Sums of the shares over the rounds, by what ran: "floor", "saver SEED", "scr SEED", "exe SEED";
# each "PROGRAM SERVER".
declare -A sums
add() {
    sums[$1]=$(awk -v a="${sums[$1]:-0 0}" -v b="$2" \
        'BEGIN {split(a, x, " "); split(b, y, " "); print x[1] + y[1], x[2] + y[2]}')
}
for size in $sizes; do
    sums=()
    wine=false
    [[ $size == 1920x1080 && -n "$scr" ]] && wine=true
    for ((round = 1; round <= rounds; round++)); do
        # A program that does not run ends the benchmark, with its output.
        out=$(measure floor "$size" "$floor") || exit 1
        add floor "$out"
        line="$size round $round: floor ${out/ /% of a core + X server }%"
        for seed in "${seeds[@]}"; do
            out=$(SKEINWELL_SEED=$seed measure saver "$size" "$saver" --root) || exit 1
            add "saver $seed" "$out"
            line+=", seed $seed ${out/ /% + }%"
            if $wine; then
                out=$(SKEINWELL_SEED=$seed measure wine "$size" \
                    bash "$root/scripts/wine-run.sh" "$wine_prefix" "$scr" /s) || exit 1
                add "scr $seed" "$out"
                line+=" (skeinwell.scr under Wine ${out/ /% + }%"
                out=$(SKEINWELL_SEED=$seed measure wine "$size" \
                    bash "$root/scripts/wine-run.sh" "$wine_prefix" "$exe") || exit 1
                add "exe $seed" "$out"
                line+=", skeinwell.exe ${out/ /% + }%)"
            fi
        done
        echo "$line"
    done
    # Each seed's mean share, program and X server together, as a multiple of another's.
    ratios() {
        local seed
        for seed in "${seeds[@]}"; do
            awk -v a="${sums[$1 $seed]}" -v b="${sums[${2/SEED/$seed}]}" 'BEGIN {
                split(a, x, " "); split(b, y, " ")
                print (y[1] + y[2] > 0 ? (x[1] + x[2]) / (y[1] + y[2]) : 0)
            }'
        done
    }
    # "seed 1 0.81x, seed 2 0.75x, seed 3 0.92x, median 0.81x"
    summary() {
        paste -d ' ' <(printf '%s\n' "${seeds[@]}") - | awk '
            { seed[NR] = $1; ratio[NR] = $2; sorted[NR] = $2 }
            END {
                for (i = 1; i <= NR; i++)
                    for (j = i + 1; j <= NR; j++)
                        if (sorted[j] < sorted[i]) { t = sorted[i]; sorted[i] = sorted[j]; sorted[j] = t }
                median = NR % 2 ? sorted[(NR + 1) / 2] : (sorted[NR / 2] + sorted[NR / 2 + 1]) / 2
                for (i = 1; i <= NR; i++) printf "seed %s %.2fx, ", seed[i], ratio[i]
                printf "median %.2fx", median
            }'
    }
    goal=""
    case $size in
        1920x1080) goal=" (goal <= 0.7x)" ;;
        3840x2160) goal=" (goal <= 0.4x)" ;;
    esac
    echo "$size, screensaver + X server / floor + X server: $(ratios saver floor | summary)$goal"
    if $wine; then
        echo "$size, skeinwell.scr /s / skeinwell.exe under Wine, each with Wine's processes:" \
            "$(ratios scr 'exe SEED' | summary)"
    fi
done
