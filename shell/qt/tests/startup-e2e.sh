#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starting without a display: one clear line on stderr and status 1, whatever the arguments;
# and Qt's own environment variables still choose the platform.
#   startup-e2e.sh PATH_TO_SKEINWELL
set -uo pipefail
program=$1
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for arguments in "" "-platform offscreen" "--help" "-display :0"; do
    # shellcheck disable=SC2086 # the arguments are meant to split
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$scratch" \
        "$program" $arguments >"$scratch/out" 2>"$scratch/err"
    status=$?
    lines=$(wc -l <"$scratch/err")
    echo "with arguments '$arguments': status $status, stderr: $(cat "$scratch/err")"
    [[ $status -eq 1 ]] || fail "status $status, not 1, with arguments '$arguments'"
    [[ $lines -eq 1 ]] || fail "$lines lines on stderr, not 1, with arguments '$arguments'"
    grep -q 'no X display' "$scratch/err" || fail "the message does not say what is missing"
    [[ -s "$scratch/out" ]] && fail "it printed on stdout"
done

# A display that is set but cannot be reached is named in the message.
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4093 XDG_RUNTIME_DIR="$scratch" \
    "$program" >"$scratch/out" 2>"$scratch/err"
status=$?
echo "with DISPLAY=:4093: status $status, stderr: $(cat "$scratch/err")"
[[ $status -eq 1 && $(wc -l <"$scratch/err") -eq 1 ]] || fail "an unreachable display"
grep -q ':4093' "$scratch/err" || fail "the message does not name the display"

# QT_QPA_PLATFORM still works: offscreen needs no display, so the program runs until stopped.
env -u DISPLAY QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch" "$program" &
pid=$!
sleep 1
if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    wait "$pid" 2>/dev/null
    echo "ok: QT_QPA_PLATFORM=offscreen runs without a display"
else
    fail "QT_QPA_PLATFORM=offscreen did not run"
fi
echo "$failures failed"
exit $((failures > 0))
