#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what is missing, builds Skeinwell in Release and runs every test.
#   scripts/test.sh           the test suite: the core, the window headless and in Xvfb
#   scripts/test.sh --full    that, then the same suite built with AddressSanitizer and
#                             UndefinedBehaviorSanitizer, each fuzzer for FUZZ_SECONDS (60),
#                             and the soaks: a million frames of the core, and the real program
#                             for five and a half minutes (what CI runs)
set -euo pipefail
cd "$(dirname "$0")/.."
full=false
case "${1:-}" in
    "") ;;
    --full) full=true ;;
    *) echo "usage: scripts/test.sh [--full]" >&2; exit 2 ;;
esac

bash scripts/setup.sh
cmake --preset release
cmake --build --preset release
ctest --preset release --label-exclude soak

if $full; then
    echo "== the suite under AddressSanitizer and UndefinedBehaviorSanitizer"
    cmake --preset asan
    cmake --build --preset asan
    ctest --preset asan --label-exclude soak

    echo "== fuzzers"
    bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}"

    echo "== soaks"
    ctest --preset release --label-regex soak
fi
