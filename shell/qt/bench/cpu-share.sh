#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Skeinwell's CPU share and resident memory next to the floor (a bare window repainting an
# unchanging image at the same rate), each run in turn, ROUNDS times for SECONDS_EACH each: on
# X11 (Xvfb with openbox) and natively on Wayland (weston, headless).
#   shell/qt/bench/cpu-share.sh [BUILD_DIR]   ROUNDS=3 SECONDS_EACH=20 PLATFORMS="x11 wayland"
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../../build/release}
rounds=${ROUNDS:-3}
seconds=${SECONDS_EACH:-20}
platforms=${PLATFORMS:-x11 wayland}

ticks_per_second=$(getconf CLK_TCK)
# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Resident memory of a process, in MB.
resident_mb() { awk '/^VmRSS:/ {printf "%.0f", $2 / 1024}' "/proc/$1/status"; }

# Waits until a process's window is up: by its title on X11, by its process in weston's scene.
wait_for_x11() { wait_for_window "$2" >/dev/null; }
wait_for_wayland() {
    for ((i = 0; i < 200; i++)); do
        weston-debug scene-graph 2>/dev/null | grep -q "role xdg_toplevel, PID $1," && return 0
        sleep 0.1
    done
    echo "no window of process $1 appeared in weston" >&2
    return 1
}

# Prints "CPU RSS": the CPU share, in percent of one core, of a program once it has settled,
# and its resident memory at the end, in MB.
measure() {
    local platform=$1 program=$2 title=$3
    "$program" >/dev/null 2>&1 &
    local pid=$!
    "wait_for_$platform" "$pid" "$title"
    sleep 2
    local start end rss
    start=$(cpu_ticks "$pid")
    sleep "$seconds"
    end=$(cpu_ticks "$pid")
    rss=$(resident_mb "$pid")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk -v t=$((end - start)) -v hz="$ticks_per_second" -v s="$seconds" -v rss="$rss" \
        'BEGIN {printf "%.2f %s", 100 * t / hz / s, rss}'
}

run() {
    local platform=$1 floor_total=0 skeinwell_total=0 floor floor_rss skeinwell skeinwell_rss
    for ((round = 1; round <= rounds; round++)); do
        # Command substitutions, not process substitutions: those would run the session's
        # clean-up trap when they end.
        floor=$(measure "$platform" "$build/shell/qt/bench/floor_window" "Skeinwell floor")
        skeinwell=$(measure "$platform" "$build/shell/qt/skeinwell" Skeinwell)
        read -r floor floor_rss <<<"$floor"
        read -r skeinwell skeinwell_rss <<<"$skeinwell"
        echo "$platform round $round: floor ${floor}% of a core (${floor_rss} MB)," \
            "Skeinwell ${skeinwell}% (${skeinwell_rss} MB)"
        floor_total=$(awk -v a="$floor_total" -v b="$floor" 'BEGIN {print a + b}')
        skeinwell_total=$(awk -v a="$skeinwell_total" -v b="$skeinwell" 'BEGIN {print a + b}')
    done
    awk -v p="$platform" -v f="$floor_total" -v s="$skeinwell_total" -v n="$rounds" \
        -v fr="$floor_rss" -v sr="$skeinwell_rss" 'BEGIN {
        printf "%s mean: floor %.2f%% (%d MB), Skeinwell %.2f%% (%d MB), ratio %.2fx (target <= 1.5x)\n",
            p, f / n, fr, s / n, sr, (f > 0 ? s / f : 0)
    }'
}

for platform in $platforms; do
    case "$platform" in
        x11)
            (
                source "$here/../../../scripts/test-lib.sh"
                start_xsession
                run x11
            )
            ;;
        wayland)
            (
                source "$here/../tests/weston-session.sh"
                start_weston
                export QT_QPA_PLATFORM=wayland
                run wayland
            )
            ;;
        *)
            echo "cpu-share: unknown platform '$platform' (x11 or wayland)" >&2
            exit 2
            ;;
    esac
done
