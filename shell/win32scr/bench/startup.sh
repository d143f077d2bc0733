#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How long skeinwell.scr /s takes to show its window, next to skeinwell.exe, each started RUNS
# times in turn by saver_host.exe inside one running Wine session (so Wine's own start-up is
# left out), in Xvfb with openbox; and the sizes of both files.
#   shell/win32scr/bench/startup.sh [WINDOWS_BUILD_DIR]     RUNS=10 SCREEN=1920x1080 by default
# It runs its own Wine session in the build's prefix: run it alone.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../../..
build=$(realpath "${1:-$root/build/windows}")
runs=${RUNS:-10}
prefix=$build/wineprefix
exe=$build/shell/win32/skeinwell.exe
scr=$build/shell/win32scr/skeinwell.scr
host=$build/shell/win32scr/tests/saver_host.exe
bash "$root/scripts/wine-run.sh" "$prefix" --init
export WINEPREFIX=$prefix
wineserver -k 2>/dev/null || true
source "$root/scripts/test-lib.sh"
start_xsession "${SCREEN:-1920x1080}"
at_exit 'wineserver -k 2>/dev/null || true'

median() { # median PROGRAM ARGUMENTS...: the median milliseconds to a window
    bash "$root/scripts/wine-run.sh" "$prefix" "$host" startup "$runs" "$(winepath -w "$1")" \
        "${@:2}" | tr -d '\r' | awk -F= '/^median_ms=/ {print $2}'
}
exe_ms=$(median "$exe")
scr_ms=$(median "$scr" /s)
echo "sizes: skeinwell.exe $(stat -c %s "$exe") bytes, skeinwell.scr $(stat -c %s "$scr") bytes"
awk -v e="$exe_ms" -v s="$scr_ms" -v n="$runs" 'BEGIN {
    printf "to the first window, median of %d: skeinwell.exe %.1f ms, skeinwell.scr /s %.1f ms (%.2fx)\n",
        n, e, s, s / e
}'
