#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's screenshot: the real program in Xvfb with openbox, a few seconds in, its
# window with the frame the window manager gives it.
#   scripts/screenshot.sh [OUTPUT.png]     docs/screenshot.png unless told
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/screenshot.png}
source scripts/xsession.sh
start_xsession 800x600
build/release/shell/qt/skeinwell &
pid=$!
window=$(wait_for_window Skeinwell)
sleep 4
# The window manager's frame: the ancestor just below the root.
root=$(xwininfo -root | awk '/Window id/ {print $4}')
frame=$window
while parent=$(xwininfo -children -id "$frame" | awk '/Parent window id/ {print $4}') &&
    [[ "$parent" != "$root" ]]; do
    frame=$parent
done
import -window "$frame" "$output"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "wrote $output"
