#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The CPU share of skeinwell.exe under Wine next to the Linux (Qt) program's, and of the
# screensaver skeinwell.scr full screen, each run in turn in the same Xvfb, ROUNDS times for
# SECONDS_EACH each. Under Wine the program's own process is counted, and beside it the
# wineserver, which does the Windows kernel's part of its work.
#   shell/win32/bench/cpu-share.sh [WINDOWS_BUILD_DIR [LINUX_BUILD_DIR]]
#   ROUNDS=3 SECONDS_EACH=20 SCREEN=1024x768 by default; the Linux program is skipped when it is
#   not built. The screensaver covers the whole SCREEN (SCREEN=1920x1080 for a full-HD monitor).
# It runs its own Wine session in the build's prefix: run it alone.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../../..
windows_build=$(realpath "${1:-$root/build/windows}")
linux_build=${2:-$root/build/release}
rounds=${ROUNDS:-3}
seconds=${SECONDS_EACH:-20}
screen=${SCREEN:-1024x768}
prefix=$windows_build/wineprefix
bash "$root/scripts/wine-run.sh" "$prefix" --init
export WINEPREFIX=$prefix
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
source "$root/scripts/test-lib.sh"
start_xsession "$screen"
at_exit 'wineserver -k 2>/dev/null || true'

# The wineserver of our prefix, not another Wine user's on the machine: Wine names its working
# folder after the prefix's device and inode.
our_wineserver() {
    local folder candidate
    folder=$(printf 'server-%x-%x' $(stat -c '%d %i' "$prefix"))
    for candidate in $(pgrep -x wineserver64; pgrep -x wineserver); do
        if [[ "$(readlink "/proc/$candidate/cwd" 2>/dev/null)" == */"$folder" ]]; then
            echo "$candidate"
            return 0
        fi
    done
}

# measure wine|linux COMMAND...: prints the program's share and the wineserver's (0 outside Wine).
measure() {
    local kind=$1
    shift
    "$@" >/dev/null 2>&1 &
    local pid=$! server=
    wait_for_window Skeinwell 60 >/dev/null
    sleep 2
    [[ $kind == wine ]] && server=$(our_wineserver)
    local share
    share=$(cpu_share "$seconds" "$pid" "$server")
    wmctrl -c Skeinwell
    wait "$pid" 2>/dev/null || true
    # The next program must not meet this session going away.
    [[ $kind == wine ]] && { wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; }
    echo "$share"
}

# add TOTAL VALUE: prints TOTAL + VALUE.
add() { awk -v a="$1" -v b="$2" 'BEGIN {print a + b}'; }

linux_total=0 wine_total=0 server_total=0 scr_total=0 scr_server_total=0
scr=$windows_build/shell/win32scr/skeinwell.scr
for ((round = 1; round <= rounds; round++)); do
    read -r wine server < <(measure wine bash "$root/scripts/wine-run.sh" "$prefix" \
        "$windows_build/shell/win32/skeinwell.exe")
    line="round $round: skeinwell.exe under Wine ${wine}% of a core (+ wineserver ${server}%)"
    wine_total=$(add "$wine_total" "$wine")
    server_total=$(add "$server_total" "$server")
    if [[ -f "$scr" ]]; then
        read -r saver saver_server < <(measure wine bash "$root/scripts/wine-run.sh" "$prefix" \
            "$scr" /s)
        line+=", skeinwell.scr at $screen ${saver}% (+ wineserver ${saver_server}%)"
        scr_total=$(add "$scr_total" "$saver")
        scr_server_total=$(add "$scr_server_total" "$saver_server")
    fi
    if [[ -x "$linux_build/shell/qt/skeinwell" ]]; then
        read -r linux _ < <(measure linux "$linux_build/shell/qt/skeinwell")
        line+=", Linux program ${linux}%"
        linux_total=$(add "$linux_total" "$linux")
    fi
    echo "$line"
done
awk -v w="$wine_total" -v s="$server_total" -v l="$linux_total" -v n="$rounds" \
    -v c="$scr_total" -v cs="$scr_server_total" -v screen="$screen" 'BEGIN {
    printf "mean: skeinwell.exe under Wine %.2f%% (+ wineserver %.2f%%), Linux program %.2f%%", \
        w / n, s / n, l / n
    if (c > 0) printf ", skeinwell.scr at %s %.2f%% (+ wineserver %.2f%%, %.1fx the .exe)", \
        screen, c / n, cs / n, c / w
    printf "\n"
}'
