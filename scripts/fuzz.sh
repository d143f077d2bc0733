#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets (clang, with AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs each for SECONDS (60 unless told), starting from the committed seeds. Any finding fails;
# its reproducer is left in build/fuzz/findings/.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
findings=build/fuzz/findings
mkdir -p "$findings"
status=0
for target in SurfaceFuzz MotionFuzz; do
    seeds=animation/fuzz/corpus/$(tr 'A-Z' 'a-z' <<<"${target%Fuzz}")
    # New inputs go to a scratch corpus, so the committed seeds stay as they are.
    corpus=$(mktemp -d)
    cp "$seeds"/* "$corpus"/
    echo "== $target for ${seconds}s"
    if ! "build/fuzz/animation/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
        -rss_limit_mb=4096 -artifact_prefix="$findings/$target-" "$corpus" \
        >"$findings/$target.log" 2>&1; then
        status=1
        echo "FAILED: $target found a fault:"
        grep -E -A20 'ERROR|fuzz:' "$findings/$target.log" | head -n 40
    fi
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' \
        "$findings/$target.log" || true
    rm -rf "$corpus"
done
exit $status
