#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The CPU share of skeinwell.exe under Wine next to the Linux (Qt) program's, each run in turn in
# the same Xvfb, ROUNDS times for SECONDS_EACH each. Under Wine the program's own process is
# counted, and beside it the wineserver, which does the Windows kernel's part of its work.
#   shell/win32/bench/cpu-share.sh [WINDOWS_BUILD_DIR [LINUX_BUILD_DIR]]
#   ROUNDS=3 SECONDS_EACH=20 by default; the Linux program is skipped when it is not built.
# It runs its own Wine session in the build's prefix: run it alone.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../../..
windows_build=$(realpath "${1:-$root/build/windows}")
linux_build=${2:-$root/build/release}
rounds=${ROUNDS:-3}
seconds=${SECONDS_EACH:-20}
prefix=$windows_build/wineprefix
bash "$root/scripts/wine-run.sh" "$prefix" --init
export WINEPREFIX=$prefix
wineserver -k 2>/dev/null || true
source "$root/scripts/test-lib.sh"
start_xsession
at_exit 'wineserver -k 2>/dev/null || true'

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
percent() {
    awk -v t="$1" -v hz="$ticks_per_second" -v s="$seconds" 'BEGIN {printf "%.2f", 100 * t / hz / s}'
}

# measure wine|linux COMMAND...: prints the program's share and the wineserver's (0 outside Wine).
measure() {
    local kind=$1
    shift
    "$@" >/dev/null 2>&1 &
    local pid=$! server=
    wait_for_window Skeinwell 60 >/dev/null
    sleep 2
    [[ $kind == wine ]] && server=$(pgrep -n -x wineserver64 || pgrep -n -x wineserver || true)
    local start end server_start=0 server_end=0
    start=$(cpu_ticks "$pid")
    [[ -n "$server" ]] && server_start=$(cpu_ticks "$server")
    sleep "$seconds"
    end=$(cpu_ticks "$pid")
    [[ -n "$server" ]] && server_end=$(cpu_ticks "$server")
    wmctrl -c Skeinwell
    wait "$pid" 2>/dev/null || true
    [[ $kind == wine ]] && { wineserver -k 2>/dev/null || true; }
    echo "$(percent $((end - start))) $(percent $((server_end - server_start)))"
}

linux_total=0 wine_total=0 server_total=0
for ((round = 1; round <= rounds; round++)); do
    read -r wine server < <(measure wine bash "$root/scripts/wine-run.sh" "$prefix" \
        "$windows_build/shell/win32/skeinwell.exe")
    line="round $round: skeinwell.exe under Wine ${wine}% of a core (+ wineserver ${server}%)"
    wine_total=$(awk -v a="$wine_total" -v b="$wine" 'BEGIN {print a + b}')
    server_total=$(awk -v a="$server_total" -v b="$server" 'BEGIN {print a + b}')
    if [[ -x "$linux_build/shell/qt/skeinwell" ]]; then
        read -r linux _ < <(measure linux "$linux_build/shell/qt/skeinwell")
        line+=", Linux program ${linux}%"
        linux_total=$(awk -v a="$linux_total" -v b="$linux" 'BEGIN {print a + b}')
    fi
    echo "$line"
done
awk -v w="$wine_total" -v s="$server_total" -v l="$linux_total" -v n="$rounds" 'BEGIN {
    printf "mean: skeinwell.exe under Wine %.2f%% (+ wineserver %.2f%%), Linux program %.2f%%\n",
        w / n, s / n, l / n
}'
