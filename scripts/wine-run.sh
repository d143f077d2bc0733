#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine in a Wine prefix of its own, never the user's: the build's
# tests use one inside the build folder. The prefix is made on first use (wineboot takes tens of
# seconds); callers running at the same time wait for that one set-up.
#   scripts/wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
#   scripts/wine-run.sh PREFIX --init     only make the prefix
set -euo pipefail
prefix=$(realpath -m "$1") # Wine wants it absolute
shift
export WINEPREFIX=$prefix WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installers, and no menu entries or file associations on the host.
overrides="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEDLLOVERRIDES="$overrides${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"

if [[ ! -f "$prefix/.skeinwell-ready" ]]; then
    mkdir -p "$(dirname "$prefix")"
    exec 9>"$prefix.lock"
    flock 9
    if [[ ! -f "$prefix/.skeinwell-ready" ]]; then
        rm -rf "$prefix"
        echo "wine-run: making the Wine prefix $prefix" >&2
        # Without a display Wine has no window driver, which wineboot does not need.
        if ! DISPLAY=${DISPLAY:-} wineboot --init >"$prefix.log" 2>&1 || ! wineserver -w; then
            echo "wine-run: wineboot failed:" >&2
            cat "$prefix.log" >&2
            exit 1
        fi
        # Wine's own fonts (fonts-wine, with the classic bitmap "MS Sans Serif") where the
        # prefix's registry expects them: Debian's Wine 8 does not find them where they are.
        for font in /usr/share/wine/fonts/*; do
            [[ -e "$prefix/drive_c/windows/Fonts/${font##*/}" ]] ||
                ln -s "$font" "$prefix/drive_c/windows/Fonts/"
        done
        touch "$prefix/.skeinwell-ready"
    fi
    flock -u 9
fi
[[ "${1:-}" == --init ]] && exit 0
# The prefix's wineserver ends a few seconds after its last program; a program that starts just
# then finds it going away ("recvmsg: Connection reset by peer"). Tests start one program after
# another, so the server is kept for a minute after the last. `wineserver -p60` fails when one
# runs already, and leaves that one as it is.
#
# A session's first program starts Wine's own (services.exe, explorer.exe and the rest), which
# live as long as the session and would hold on to that program's output: whoever reads it, a
# test runner or a $(...), would wait a minute past the program's end. So a new session is
# booted here, with its output going nowhere, while the other callers wait.
# (The lock's descriptor is not handed on: the session would hold the lock.)
exec 8>"$prefix.session.lock"
flock 8
if wineserver -p60 >/dev/null 2>&1 8>&-; then
    wine wineboot.exe </dev/null >/dev/null 2>&1 8>&- || true
fi
flock -u 8
exec 8>&-
exec wine "$@"
