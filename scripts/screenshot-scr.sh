#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's screenshot of the Windows screensaver: the real skeinwell.scr /s under Wine
# in Xvfb with openbox, a few seconds in, the whole screen.
#   scripts/screenshot-scr.sh [OUTPUT.png]     docs/screenshot-scr.png unless told
# Needs the windows preset built (cmake --preset windows && cmake --build --preset windows).
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/screenshot-scr.png}
prefix=build/windows/wineprefix
bash scripts/wine-run.sh "$prefix" --init
export WINEPREFIX=$(realpath "$prefix")
wineserver -k 2>/dev/null || true
source scripts/test-lib.sh
start_xsession 800x600
at_exit 'wineserver -k 2>/dev/null || true'
bash scripts/wine-run.sh "$prefix" build/windows/shell/win32scr/skeinwell.scr /s &
pid=$!
wait_for_window Skeinwell 60 >/dev/null
sleep 5
import -window root "$output"
wmctrl -c Skeinwell
wait "$pid" 2>/dev/null || true
echo "wrote $output"
