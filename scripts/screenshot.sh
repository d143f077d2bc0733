#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's screenshot: the real program in Xvfb with openbox, a few seconds in, its
# window with the frame the window manager gives it.
#   scripts/screenshot.sh [OUTPUT.png]     docs/screenshot.png unless told
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/screenshot.png}
source scripts/test-lib.sh
start_xsession 800x600
build/release/shell/qt/skeinwell &
pid=$!
window=$(wait_for_window Skeinwell)
sleep 4
import -window "$(frame_of "$window")" "$output"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "wrote $output"
