#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's screenshot of the Wayland screensaver program: over the 1280 x 720 output
# of a headless sway, a few seconds in, captured with grim.
#   scripts/screenshot-wayland.sh [OUTPUT.png]     docs/screenshot-wayland.png unless told
set -euo pipefail
cd "$(dirname "$0")/.."
output=$(realpath -m "${1:-docs/screenshot-wayland.png}")
source shell/waylandsaver/tests/sway-session.sh
start_sway
build/release/shell/waylandsaver/skeinwell-wayland &
pid=$!
sleep 4
capture HEADLESS-1 "$output"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "wrote $output"
