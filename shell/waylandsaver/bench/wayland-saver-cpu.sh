#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Wayland screensaver's CPU share beside the floor's, in one run: the floor
# (floor_wayland_saver) commits an unchanging picture of the output's size whole 20 times a
# second, the least a 20-frame overlay can cost. Each runs in turn on sway headless (pixman) at
# 1920 x 1080, ROUNDS rounds of SECONDS_EACH seconds, counted together with sway, which composites
# what they commit. Prints each round, the means and the ratio to the floor (the goal: 1.2x or
# less), then the start-up: from the spawn to the first frame committed, over STARTS starts.
# Fails only when a program does not run.
#   shell/waylandsaver/bench/wayland-saver-cpu.sh [BUILD_DIR]   ROUNDS=3 SECONDS_EACH=10 STARTS=10
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../../..
build=$(realpath -m "${1:-$root/build/release}")
rounds=${ROUNDS:-3}
seconds=${SECONDS_EACH:-10}
starts=${STARTS:-10}
saver=$build/shell/waylandsaver/skeinwell-wayland
floor=$build/shell/waylandsaver/bench/floor_wayland_saver
source "$here/../tests/sway-session.sh"
logs=$(mktemp -d)
at_exit 'rm -rf "$logs"'

start_sway "$build/shell/waylandsaver/tests/seat_devices"
sway_do output HEADLESS-1 mode 1920x1080
# Where the pointer is hidden, sway draws no cursor either.
sway_do seat - cursor set 960 540

# "PROGRAM SWAY", the shares in percent of one core once settled.
measure() {
    local name=$1 pid
    shift
    "$@" >"$logs/$name.log" 2>&1 &
    pid=$!
    sleep 2
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "wayland-saver-cpu: $name did not run:" >&2
        cat "$logs/$name.log" >&2
        return 1
    fi
    cpu_share "$seconds" "$pid" "$SWAY_PID"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

f_total=0 fs_total=0 s_total=0 ss_total=0
for ((round = 1; round <= rounds; round++)); do
    out=$(measure floor "$floor") || exit 1
    read -r f fs <<<"$out"
    out=$(SKEINWELL_SEED=$round measure saver "$saver") || exit 1
    read -r s ss <<<"$out"
    echo "round $round: floor ${f}% of a core + sway ${fs}%, screensaver ${s}% + sway ${ss}%"
    read -r f_total fs_total s_total ss_total <<<"$(awk -v a="$f_total" -v b="$f" \
        -v c="$fs_total" -v d="$fs" -v e="$s_total" -v g="$s" -v h="$ss_total" -v i="$ss" \
        'BEGIN {print a + b, c + d, e + g, h + i}')"
done
awk -v n="$rounds" -v f="$f_total" -v fs="$fs_total" -v s="$s_total" -v ss="$ss_total" 'BEGIN {
    floor = (f + fs) / n
    printf "1920x1080 mean: floor %.2f%% of a core (program %.2f%%, sway %.2f%%), screensaver %.2f%% (%.2f%%, %.2f%%), ratio %.2fx (goal <= 1.2x)\n",
        floor, f / n, fs / n, (s + ss) / n, s / n, ss / n, (floor > 0 ? (s + ss) / n / floor : 0)
}'

# Start-up: libwayland's debug log stamps each request with the wall clock, in microseconds
# kept to 32 bits and written as milliseconds, so the first frame's commit is timed against the
# moment of the spawn taken the same way.
times=()
for ((i = 0; i < starts; i++)); do
    start=$(date +%s%N)
    WAYLAND_DEBUG=client "$saver" 2>"$logs/debug.log" &
    pid=$!
    for ((j = 0; j < 100; j++)); do
        grep -q 'wl_surface@[0-9]*\.attach' "$logs/debug.log" && break
        sleep 0.05
    done
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    stamp=$(grep -m1 -A3 'wl_surface@[0-9]*\.attach' "$logs/debug.log" | grep -m1 'commit()' |
        sed 's/^\[ *\([0-9.]*\)\].*/\1/')
    [[ -n "$stamp" ]] || { echo "start $i: no frame was committed" >&2; exit 1; }
    spawned=$(((start / 1000) % 4294967296))
    # %.0f, as mawk's %d stops at 2^31.
    committed=$(awk -v t="$stamp" 'BEGIN {printf "%.0f", t * 1000}')
    took=$(((committed - spawned + 4294967296) % 4294967296))
    times+=("$(awk -v us="$took" 'BEGIN {printf "%.1f", us / 1000}')")
done
printf '%s\n' "${times[@]}" | sort -g | awk -v n="$starts" '{v[NR] = $1}
    END {printf "start-up to the first frame committed at 1920 x 1080: median %.1f ms (fastest %.1f ms) over %d starts\n",
        (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[1], n}'
