#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's screenshot of the screensaver program: full screen on a 1280 x 720 Xvfb,
# drawing on the root window as a screensaver runs it, a few seconds in.
#   scripts/screenshot-screensaver.sh [OUTPUT.png]     docs/screenshot-screensaver.png unless told
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/screenshot-screensaver.png}
source scripts/test-lib.sh
start_xvfb display -screen 0 1280x720x24
DISPLAY=$display build/release/shell/x11saver/skeinwell --root &
pid=$!
sleep 4
DISPLAY=$display import -window root "$output"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "wrote $output"
