#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what is missing, builds Skeinwell in Release and runs every test.
#   scripts/test.sh           the test suite: the core, the window headless, in Xvfb and under
#                             Wayland
#   scripts/test.sh --full    what CI runs: that, then the soaks (a million frames of the core,
#                             the real program for five and a half minutes), the same suite built
#                             with AddressSanitizer and UndefinedBehaviorSanitizer, each fuzzer for
#                             FUZZ_SECONDS (60), the core cross-built for ARM64 and RISC-V 64 and
#                             run under qemu, the Windows program under Wine, the page for
#                             browsers under node and in headless chromium, and the Debian
#                             package built, installed, run and purged; and last, on a quiet
#                             machine, the benchmarks' ratios printed
# The full run goes in three lanes side by side, then the benchmarks; each stage's output is kept
# in build/ci/ and shown when the stage ends.
set -euo pipefail
cd "$(dirname "$0")/.."
full=false
case "${1:-}" in
    "") ;;
    --full) full=true ;;
    *) echo "usage: scripts/test.sh [--full]" >&2; exit 2 ;;
esac

bash scripts/setup.sh

# Stages chain their steps with &&: a function run where its status is tested ignores set -e.
suite() {
    cmake --preset release && cmake --build --preset release &&
        ctest --preset release --label-exclude soak
}

if ! $full; then
    suite
    exit
fi

logs=build/ci
mkdir -p "$logs"

# ctest runs a failed test once more (the presets' repeat): the tests that failed a run, from a
# stage's log, so that a test that fails now and then is seen even when its stage passes.
retried() {
    local name=$1 names
    [[ -f "$logs/$name.log" ]] || return 0
    names=$(sed -nE 's/^.*Test +#[0-9]+: (.*[^ ]) +\.+ *\*\*\*(Failed|Timeout|Exception).*$/\1/p' \
        "$logs/$name.log" | sort -u)
    [[ -z "$names" ]] ||
        printf '==== %s: tests that failed a run (each was run again):\n%s\n' "$name" "$names"
}

# Runs one stage with its output in its own log; prints the log and records the result.
stage() {
    local name=$1
    shift
    local start=$SECONDS status=0
    "$@" >"$logs/$name.log" 2>&1 || status=$?
    {
        echo "==== $name: $([[ $status -eq 0 ]] && echo passed || echo "FAILED ($status)")" \
            "in $((SECONDS - start)) s"
        cat "$logs/$name.log"
        retried "$name"
    } >"$logs/$name.report"
    # One stage's report at a time, whole.
    flock "$logs/print.lock" cat "$logs/$name.report"
    echo "$status" >"$logs/$name.status"
    return "$status"
}

sanitizers() {
    cmake --preset asan && cmake --build --preset asan &&
        ctest --preset asan --label-exclude soak
}
soaks() { ctest --preset release --label-regex soak; }
fuzzers() { bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}"; }
aarch64() { bash scripts/cross-test.sh aarch64; }
riscv64() { bash scripts/cross-test.sh riscv64; }
windows() { bash scripts/windows-test.sh; }
package() { bash scripts/package-test.sh; }
# Figures, not verdicts: each benchmark prints its ratios to a floor measured in the same run,
# and fails only when a program does not run. A few seconds a run, on the suite's build and the
# Windows stage's programs, once the lanes are done and nothing else runs beside them; the
# screensaver's at seeds 1, 2 and 3, each one's ratio and their median.
bench() {
    build/release/animation/bench/animation_bench --benchmark_filter='^FrameAndCopy/' \
        --benchmark_repetitions=3 &&
        ROUNDS=1 SECONDS_EACH=4 bash shell/x11saver/bench/saver-cpu.sh build/release &&
        ROUNDS=1 SECONDS_EACH=4 STARTS=3 bash shell/waylandsaver/bench/wayland-saver-cpu.sh \
            build/release
}
web() { bash scripts/web-test.sh; }

# The lanes run side by side, each its stages in turn, and then the last stage. A lane goes
# on past a failed stage (the summary below counts it), except to a stage that needs it.
lanes=(
    "suite soaks"
    "sanitizers fuzzers web"
    "aarch64 riscv64 windows package"
)
declare -A needs=([soaks]=suite [bench]=suite) # these run on the suite's build
last=bench # after the lanes
read -ra stages <<<"${lanes[*]} $last"

lane() {
    local name need
    for name in "$@"; do
        need=${needs[$name]:-}
        if [[ -n "$need" && "$(cat "$logs/$need.status" 2>/dev/null)" != 0 ]]; then
            echo "==== $name: not run, since $need failed"
            continue
        fi
        stage "$name" "$name" || true
    done
}

rm -f "$logs"/*.status
for names in "${lanes[@]}"; do
    # shellcheck disable=SC2086 # a lane is its stages' names
    lane $names &
done
wait || true
lane "$last"

passed=0 failed=0
for name in "${stages[@]}"; do
    if [[ "$(cat "$logs/$name.status" 2>/dev/null)" == 0 ]]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "stage $name: failed or did not run" >&2
    fi
done
for name in "${stages[@]}"; do
    retried "$name" >&2
done
echo "stages: $passed passed, $failed failed"
((failed == 0))
