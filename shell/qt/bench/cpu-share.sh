#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Skeinwell's CPU share and resident memory next to the floor (a bare window repainting an
# unchanging image at the same rate), each run in turn, ROUNDS times for SECONDS_EACH each: on
# X11 (Xvfb with openbox) and natively on Wayland (weston, headless). Each program's share is
# also given together with its display server's over the same time, since the server puts what
# the program repaints on screen.
#   shell/qt/bench/cpu-share.sh [BUILD_DIR]   ROUNDS=3 SECONDS_EACH=20 PLATFORMS="x11 wayland"
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../../build/release}
rounds=${ROUNDS:-3}
seconds=${SECONDS_EACH:-20}
platforms=${PLATFORMS:-x11 wayland}

source "$here/../../../scripts/test-lib.sh"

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

# Prints "CPU RSS WITH_SERVER": the CPU share, in percent of one core, of a program once it has
# settled, its resident memory at the end, in MB, and its share with the display server's
# (process SERVER) over the same time.
measure() {
    local platform=$1 program=$2 title=$3 server=$4
    "$program" >/dev/null 2>&1 &
    local pid=$!
    "wait_for_$platform" "$pid" "$title"
    sleep 2
    local share rss
    share=$(cpu_share "$seconds" "$pid" "$server")
    rss=$(resident_mb "$pid")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk -v share="$share" -v rss="$rss" \
        'BEGIN {split(share, p, " "); printf "%.2f %s %.2f", p[1], rss, p[1] + p[2]}'
}

sum() { awk -v a="$1" -v b="$2" 'BEGIN {print a + b}'; }

run() {
    local platform=$1 server=$2 floor_total=0 skeinwell_total=0 floor_all=0 skeinwell_all=0
    local floor floor_rss floor_with skeinwell skeinwell_rss skeinwell_with
    for ((round = 1; round <= rounds; round++)); do
        # Command substitutions, not process substitutions: those would run the session's
        # clean-up trap when they end.
        floor=$(measure "$platform" "$build/shell/qt/bench/floor_window" "Skeinwell floor" "$server")
        skeinwell=$(measure "$platform" "$build/shell/qt/skeinwell" Skeinwell "$server")
        read -r floor floor_rss floor_with <<<"$floor"
        read -r skeinwell skeinwell_rss skeinwell_with <<<"$skeinwell"
        echo "$platform round $round: floor ${floor}% of a core (${floor_rss} MB)," \
            "Skeinwell ${skeinwell}% (${skeinwell_rss} MB); with the server:" \
            "floor ${floor_with}%, Skeinwell ${skeinwell_with}%"
        floor_total=$(sum "$floor_total" "$floor")
        skeinwell_total=$(sum "$skeinwell_total" "$skeinwell")
        floor_all=$(sum "$floor_all" "$floor_with")
        skeinwell_all=$(sum "$skeinwell_all" "$skeinwell_with")
    done
    awk -v p="$platform" -v f="$floor_total" -v s="$skeinwell_total" -v n="$rounds" \
        -v fr="$floor_rss" -v sr="$skeinwell_rss" -v fa="$floor_all" -v sa="$skeinwell_all" 'BEGIN {
        printf "%s mean: floor %.2f%% (%d MB), Skeinwell %.2f%% (%d MB), ratio %.2fx (target <= 1.5x)\n",
            p, f / n, fr, s / n, sr, (f > 0 ? s / f : 0)
        printf "%s mean with the server: floor %.2f%%, Skeinwell %.2f%%, ratio %.2fx\n",
            p, fa / n, sa / n, (fa > 0 ? sa / fa : 0)
    }'
}

for platform in $platforms; do
    case "$platform" in
        x11)
            (
                start_xsession
                run x11 "$XSESSION_X_PID"
            )
            ;;
        wayland)
            (
                source "$here/../tests/weston-session.sh"
                start_weston
                export QT_QPA_PLATFORM=wayland
                run wayland "$WESTON_PID"
            )
            ;;
        *)
            echo "cpu-share: unknown platform '$platform' (x11 or wayland)" >&2
            exit 2
            ;;
    esac
done
