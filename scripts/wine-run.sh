#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine in a Wine prefix of its own, never the user's: the build's
# tests use one inside the build folder. The prefix is made on first use (wineboot takes tens of
# seconds); callers running at the same time wait for that one set-up.
#   scripts/wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
#   scripts/wine-run.sh PREFIX --init     only make the prefix
set -euo pipefail
prefix=$1
shift
export WINEPREFIX=$prefix WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installers, and no menu entries or file associations on the host.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"

if [[ ! -f "$prefix/.skeinwell-ready" ]]; then
    mkdir -p "$(dirname "$prefix")"
    exec 9>"$prefix.lock"
    flock 9
    if [[ ! -f "$prefix/.skeinwell-ready" ]]; then
        rm -rf "$prefix"
        echo "wine-run: making the Wine prefix $prefix" >&2
        # Without a display Wine has no window driver, which wineboot does not need.
        DISPLAY=${DISPLAY:-} wineboot --init >/dev/null 2>&1
        wineserver -w
        touch "$prefix/.skeinwell-ready"
    fi
    flock -u 9
fi
[[ "${1:-}" == --init ]] && exit 0
exec wine "$@"
