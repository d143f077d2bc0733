#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's screenshot of the Windows program: the real skeinwell.exe under Wine in
# Xvfb with openbox, a few seconds in, its window with the frame the window manager gives it.
#   scripts/screenshot-windows.sh [OUTPUT.png]     docs/screenshot-windows.png unless told
# Needs the windows preset built (cmake --preset windows && cmake --build --preset windows).
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/screenshot-windows.png}
prefix=build/windows/wineprefix
bash scripts/wine-run.sh "$prefix" --init
export WINEPREFIX=$(realpath "$prefix")
wineserver -k 2>/dev/null || true
source scripts/test-lib.sh
start_xsession 800x600
at_exit 'wineserver -k 2>/dev/null || true'
bash scripts/wine-run.sh "$prefix" build/windows/shell/win32/skeinwell.exe &
pid=$!
window=$(wait_for_window Skeinwell 60)
sleep 4
import -window "$(frame_of "$window")" "$output"
wmctrl -c Skeinwell
wait "$pid" 2>/dev/null || true
echo "wrote $output"
