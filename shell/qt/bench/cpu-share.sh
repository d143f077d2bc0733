#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Skeinwell's CPU share next to the floor (a bare window repainting an unchanging image at the
# same rate), each run in turn in the same Xvfb, ROUNDS times for SECONDS each.
#   shell/qt/bench/cpu-share.sh [BUILD_DIR]     ROUNDS=3 SECONDS_EACH=20 by default
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../../build/release}
rounds=${ROUNDS:-3}
seconds=${SECONDS_EACH:-20}
source "$here/../../../scripts/xsession.sh"
start_xsession

ticks_per_second=$(getconf CLK_TCK)
# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Prints the CPU share, in percent of one core, of a program once it has settled.
share() {
    local program=$1 title=$2
    "$program" >/dev/null 2>&1 &
    local pid=$!
    wait_for_window "$title" >/dev/null
    sleep 2
    local start end
    start=$(cpu_ticks "$pid")
    sleep "$seconds"
    end=$(cpu_ticks "$pid")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk -v t=$((end - start)) -v hz="$ticks_per_second" -v s="$seconds" \
        'BEGIN {printf "%.2f", 100 * t / hz / s}'
}

floor_total=0 skeinwell_total=0
for ((round = 1; round <= rounds; round++)); do
    floor=$(share "$build/shell/qt/bench/floor_window" "Skeinwell floor")
    skeinwell=$(share "$build/shell/qt/skeinwell" "Skeinwell")
    echo "round $round: floor ${floor}% of a core, Skeinwell ${skeinwell}%"
    floor_total=$(awk -v a="$floor_total" -v b="$floor" 'BEGIN {print a + b}')
    skeinwell_total=$(awk -v a="$skeinwell_total" -v b="$skeinwell" 'BEGIN {print a + b}')
done
awk -v f="$floor_total" -v s="$skeinwell_total" -v n="$rounds" 'BEGIN {
    printf "mean: floor %.2f%%, Skeinwell %.2f%%, ratio %.2fx (target <= 1.5x)\n",
        f / n, s / n, (f > 0 ? s / f : 0)
}'
