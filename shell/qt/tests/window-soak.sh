#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program in Xvfb for SOAK_SECONDS (330 unless told): once a second its resident
# memory is read and its window photographed. After the first 30 s the memory may not grow by
# more than 1 MiB, every photograph must differ from the one a second before (the animation
# never stalls), and at the end closing the window ends the process with status 0.
#   window-soak.sh PATH_TO_SKEINWELL
set -euo pipefail
program=$1
seconds=${SOAK_SECONDS:-330}
settle=30
((seconds > settle)) || { echo "SOAK_SECONDS must be more than ${settle}" >&2; exit 2; }
source "$(dirname "$0")/../../../scripts/test-lib.sh"
start_xsession

"$program" >"$XSESSION_DIR/program-output.log" 2>&1 &
pid=$!
window=$(wait_for_window Skeinwell)
rss() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status"; }

baseline="" peak=0 previous="" stalls=0 shots=0
start=$SECONDS
while ((SECONDS - start < seconds)); do
    sleep 1
    if ! kill -0 "$pid" 2>/dev/null; then
        check "the program runs on (it ended by itself after $((SECONDS - start))s)" false
        finish "$XSESSION_DIR/program-output.log"
    fi
    now=$(rss)
    if ((SECONDS - start >= settle)); then
        [[ -z "$baseline" ]] && baseline=$now
        ((now > peak)) && peak=$now
    fi
    shot=$(import -window "$window" -crop "$DRAWING_AREA_SHOWN" rgb:- | md5sum | cut -d' ' -f1)
    shots=$((shots + 1))
    if [[ "$shot" == "$previous" ]]; then
        stalls=$((stalls + 1))
        echo "the picture did not change between seconds $((SECONDS - start - 1)) and $((SECONDS - start))"
    fi
    previous=$shot
done

growth=$((peak - baseline))
echo "ran ${seconds}s: resident memory ${baseline} KiB at ${settle}s, peak ${peak} KiB after, growth ${growth} KiB; ${shots} pictures, ${stalls} unchanged"
check "resident memory grows by at most 1024 KiB after the first ${settle}s (${growth} KiB)" \
    test "$growth" -le 1024
check "the picture changed every second ($stalls times it did not)" test "$stalls" -eq 0

close_window Skeinwell "$pid"
finish "$XSESSION_DIR/program-output.log"
