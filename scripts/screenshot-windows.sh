#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's screenshots of the Windows programs, from the real programs under Wine in
# Xvfb with openbox, a few seconds in:
#   scripts/screenshot-windows.sh [OUTPUT.png]       skeinwell.exe's window with the frame the
#                                                    window manager gives it
#                                                    (docs/screenshot-windows.png unless told)
#   scripts/screenshot-windows.sh --scr [OUTPUT.png] skeinwell.scr /s, the whole screen
#                                                    (docs/screenshot-scr.png unless told)
#   scripts/screenshot-windows.sh --settings [OUTPUT.png]
#                                                    skeinwell.scr /c, its settings dialog with
#                                                    six lines chosen, framed by the window
#                                                    manager (docs/screenshot-scr-settings.png)
# Needs the windows preset built (cmake --preset windows && cmake --build --preset windows).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${1:-}" == --scr ]]; then
    shift
    output=${1:-docs/screenshot-scr.png}
    run=(build/windows/shell/win32scr/skeinwell.scr /s)
elif [[ "${1:-}" == --settings ]]; then
    shift
    output=${1:-docs/screenshot-scr-settings.png}
    run=(build/windows/shell/win32scr/skeinwell.scr /c)
else
    output=${1:-docs/screenshot-windows.png}
    run=(build/windows/shell/win32/skeinwell.exe)
fi
prefix=build/windows/wineprefix
bash scripts/wine-run.sh "$prefix" --init
# At 96 dpi, whatever a test left in the prefix.
bash scripts/wine-run.sh "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels \
    /t REG_DWORD /d 96 /f >/dev/null 2>&1
# The screensaver's settings: six lines for the dialog, and none stored for the others.
settings='HKCU\Software\Skeinwell\Screensaver'
bash scripts/wine-run.sh "$prefix" reg delete "$settings" /f >/dev/null 2>&1 || true
if [[ ${run[1]:-} == /c ]]; then
    bash scripts/wine-run.sh "$prefix" reg add "$settings" /v lines /t REG_DWORD /d 6 /f \
        >/dev/null 2>&1
fi
export WINEPREFIX=$(realpath "$prefix")
wineserver -k 2>/dev/null || true
source scripts/test-lib.sh
start_xsession 800x600
at_exit 'wineserver -k 2>/dev/null || true'
at_exit "bash scripts/wine-run.sh '$prefix' reg delete '$settings' /f >/dev/null 2>&1 || true"
bash scripts/wine-run.sh "$prefix" "${run[@]}" &
pid=$!
window=$(wait_for_window Skeinwell 60)
sleep 5
if [[ ${run[1]:-} == /s ]]; then
    import -window root "$output"
else
    import -window "$(frame_of "$window")" "$output"
fi
wmctrl -c Skeinwell
wait "$pid" 2>/dev/null || true
echo "wrote $output"
