#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The page's frame as WebAssembly under node against the same frame built natively, run in
# turn ROUNDS times; prints each round, the medians and their ratio (goal: at most 3x).
#   shell/web/bench/frame-ratio.sh [NATIVE_BUILD_DIR [WEB_BUILD_DIR]]     ROUNDS=5 FRAMES=400
# The builds: cmake --preset release && cmake --build --preset release --target web_frame_bench,
# and the web preset's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
native=${1:-$here/../../../build/release}/shell/web/bench/web_frame_bench
web=${2:-$here/../../../build/web}/shell/web/bench/web_frame_bench.js
rounds=${ROUNDS:-5}
frames=${FRAMES:-400}
for program in "$native" "$web"; do
    [[ -e $program ]] || { echo "frame-ratio: $program is not built" >&2; exit 1; }
done

# A program's "frame" line, in microseconds.
frame_time() { awk '$1 == "frame" {print $2}'; }
median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

natives=() webs=()
for ((round = 1; round <= rounds; round++)); do
    n=$("$native" "$frames" | frame_time)
    w=$(node --no-experimental-fetch "$web" "$frames" | frame_time)
    echo "round $round: native ${n} us, WebAssembly ${w} us"
    natives+=("$n") webs+=("$w")
done
n=$(printf '%s\n' "${natives[@]}" | median)
w=$(printf '%s\n' "${webs[@]}" | median)
# The other lines: what a frame converts (the same for both), then each kernel.
kernels() {
    awk -v what="$1" '
        $1 == "changed" && what == "native" {
            printf "a frame converts and puts %s rectangles, %s %% of the surface (the mean)\n", $2, $3
        }
        $1 != "frame" && $1 != "changed" {
            if (!heading++) print "kernels at 601 x 305, " what ":"
            printf "  %s %s: %s us\n", $1, $2, $3
        }'
}
"$native" "$frames" | kernels native
node --no-experimental-fetch "$web" "$frames" | kernels WebAssembly
awk -v n="$n" -v w="$w" 'BEGIN {
    printf "frame at 601 x 305 (StepFrame and the RGBA conversion of what changed), medians: native %.1f us, WebAssembly %.1f us, ratio %.2fx (goal <= 3x)\n", n, w, w / n
}'
