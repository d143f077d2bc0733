#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The screensaver program's figures beside the window program's, in Xvfb at 1920 x 1080 with
# openbox: the size of each program, the screensaver's start-up to its first frame on the
# screen (STARTS times, next to starting /bin/true the same way), and the CPU share of each
# (and of the X server while it runs) over ROUNDS rounds of SECONDS_EACH seconds, in turn.
#   shell/x11saver/bench/saver-bench.sh [BUILD_DIR]   ROUNDS=3 SECONDS_EACH=20 STARTS=20
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../../build/release}
rounds=${ROUNDS:-3}
seconds=${SECONDS_EACH:-20}
starts=${STARTS:-20}
saver=$build/shell/x11saver/skeinwell
window=$build/shell/qt/skeinwell
source "$here/../../../scripts/test-lib.sh"

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}'; }

size_of() {
    local stripped
    stripped=$(mktemp)
    strip -o "$stripped" "$1"
    echo "$(stat -c %s "$1") bytes ($(stat -c %s "$stripped") stripped)"
    rm -f "$stripped"
}
echo "size: screensaver program $(size_of "$saver"), window program $(size_of "$window")"

start_xsession 1920x1080

# Start-up: from the spawn to the first frame on the screen. Each start needs the root as Xvfb
# made it, so each one has a server of its own.
times=() floor_times=()
for ((i = 0; i < starts; i++)); do
    start_xvfb display -screen 0 1920x1080x24
    out=$(DISPLAY=$display "$build/shell/x11saver/bench/first_frame" "$saver" --root)
    times+=("$(value first-frame-ms "$out")")
    [[ "$(value status "$out")" == 0 ]] || echo "start $i: the program ended with $(value status "$out")"
    kill "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null || true
done
for ((i = 0; i < starts; i++)); do
    start=$(date +%s%N)
    /bin/true
    floor_times+=("$(awk -v ns=$(($(date +%s%N) - start)) 'BEGIN {printf "%.2f", ns / 1e6}')")
done
echo "start-up to the first frame at 1920 x 1080: median $(printf '%s\n' "${times[@]}" | median) ms" \
    "(fastest $(printf '%s\n' "${times[@]}" | sort -g | head -n1) ms) over $starts starts;" \
    "starting /bin/true from this script: median $(printf '%s\n' "${floor_times[@]}" | median) ms"

# CPU: "CLIENT SERVER RSS", the shares in percent of one core once settled.
measure() {
    local pid share rss
    "$@" >/dev/null 2>&1 &
    pid=$!
    sleep 2
    share=$(cpu_share "$seconds" "$pid" "$XSESSION_X_PID")
    rss=$(resident_mb "$pid")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$share $rss"
}
saver_total=0 window_total=0 saver_x_total=0 window_x_total=0
for ((round = 1; round <= rounds; round++)); do
    read -r s sx srss <<<"$(measure "$saver" --root)"
    read -r w wx wrss <<<"$(measure "$window")"
    echo "round $round: screensaver ${s}% of a core (X server ${sx}%, ${srss} MB)," \
        "window program ${w}% (X server ${wx}%, ${wrss} MB)"
    read -r saver_total saver_x_total window_total window_x_total <<<"$(awk -v a="$saver_total" \
        -v b="$s" -v c="$saver_x_total" -v d="$sx" -v e="$window_total" -v f="$w" \
        -v g="$window_x_total" -v h="$wx" 'BEGIN {print a + b, c + d, e + f, g + h}')"
done
awk -v s="$saver_total" -v sx="$saver_x_total" -v w="$window_total" -v wx="$window_x_total" \
    -v n="$rounds" 'BEGIN {
    printf "mean: screensaver at 1920 x 1080 %.2f%% of a core (X server %.2f%%), window program at 602 x 422 %.2f%% (X server %.2f%%); screensaver / window program %.2fx, with the X server %.2fx\n",
        s / n, sx / n, w / n, wx / n, (w > 0 ? s / w : 0), (w + wx > 0 ? (s + sx) / (w + wx) : 0)
}'
