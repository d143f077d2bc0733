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
source "$(dirname "$0")/../../../scripts/xsession.sh"
start_xsession

"$program" >"$XSESSION_DIR/out.log" 2>&1 &
pid=$!
window=$(wait_for_window Skeinwell)
rss() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status"; }

failures=0
baseline="" peak=0 previous="" stalls=0 shots=0
start=$SECONDS
while ((SECONDS - start < seconds)); do
    sleep 1
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "FAILED: the program ended by itself after $((SECONDS - start))s"
        cat "$XSESSION_DIR/out.log"
        exit 1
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
        echo "FAILED: the picture did not change between seconds $((SECONDS - start - 1)) and $((SECONDS - start))"
    fi
    previous=$shot
done

growth=$((peak - baseline))
echo "ran ${seconds}s: resident memory ${baseline} KiB at ${settle}s, peak ${peak} KiB after, growth ${growth} KiB; ${shots} pictures, ${stalls} unchanged"
if ((growth > 1024)); then
    echo "FAILED: resident memory grew by ${growth} KiB after the first ${settle}s"
    failures=$((failures + 1))
fi
((stalls == 0)) || failures=$((failures + 1))

close_window Skeinwell "$pid" || failures=$((failures + 1))
echo "$failures failed"
exit $((failures > 0))
