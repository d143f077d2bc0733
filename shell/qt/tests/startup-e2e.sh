#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up as users meet it, one case a row: the environment and limits it runs under, and
# either the one line it must print on stderr before ending with status 1, or "runs" (its
# window, titled "Skeinwell" and owned by the process, is shown on the row's DISPLAY, and the
# program is still running a second later; where the row sets no DISPLAY there is no window to
# look for, and it must still be running 1.5 s after it started). Never an abort, a hang, more
# than one line, or a process of its own left behind: no case has a session bus, and
# dbus-launch would start one.
#   startup-e2e.sh PATH_TO_SKEINWELL [sanitized]
# With "sanitized" the cases that limit memory are skipped: the sanitizers need more.
set -uo pipefail
source "$(dirname "$0")/../../../scripts/test-lib.sh"
program=$1 sanitized=${2:-}
scratch=$(mktemp -d)
at_exit 'rm -rf "$scratch"'
cases=0

# Without errexit here (the cases' statuses are the point), what the cases need stops the
# script itself when it cannot be had.
start_xvfb x -screen 0 1024x768x24 || exit 1
start_xvfb x8 -screen 0 1024x768x8 || exit 1
start_xvfb x16 -screen 0 1024x768x16 || exit 1
# A server that wants a cookie, a file that holds it and one that holds another.
touch "$scratch/right.auth" "$scratch/wrong.auth"
xauth -q -f "$scratch/right.auth" add :0 . "$(mcookie)"
start_xvfb xauth -auth "$scratch/right.auth" -screen 0 640x480x24 || exit 1
xauth -q -f "$scratch/wrong.auth" add "$xauth" . "$(mcookie)"
mkdir -m 700 "$scratch/runtime" "$scratch/home"
command -v dbus-launch >/dev/null || echo "note: dbus-launch is not installed, so nothing could autolaunch a bus"

# Threads are limited per user, counting every process the user has, and root is exempt: as
# root the case runs under a user id of its own, which nothing else on the machine has.
if [[ $(id -u) -eq 0 ]]; then
    free_uid limited_uid || exit 1
    as_limited_user=(setpriv --reuid="$limited_uid" --regid="$limited_uid" --clear-groups)
    few_threads=2
else
    as_limited_user=()
    few_threads=1
fi

# on_display DISPLAY XAUTHORITY COMMAND...: COMMAND as an X client of DISPLAY, with the cookie
# file XAUTHORITY when it is not empty.
on_display() {
    local display=$1 xauthority=$2
    shift 2
    (
        export DISPLAY=$display
        if [[ -n $xauthority ]]; then export XAUTHORITY=$xauthority; else unset XAUTHORITY; fi
        "$@"
    )
}

# [ARGUMENTS=...] row LIMITS EXPECTED [-u VARIABLE...] [VARIABLE=VALUE...]
#   LIMITS: "-" for none, "threads", or "memory=KIB"; EXPECTED: an extended regular
#   expression for the whole line, or "runs"; ARGUMENTS: the program's command line.
row() {
    local limits=$1 expected=$2
    shift 2
    local mark="$$-$((++cases))" description="$limits $*${ARGUMENTS:+ with arguments $ARGUMENTS}"
    local user=()
    [[ $limits == threads ]] && user=("${as_limited_user[@]}")
    if [[ $limits == memory=* && $sanitized == sanitized ]]; then
        skip "$description" sanitizers
        return
    fi
    if [[ $limits == threads ]] && ! "${user[@]}" test -x "$program"; then
        skip "$description" "another user cannot run $program"
        return
    fi
    (
        case $limits in
        threads) ulimit -u "$few_threads" ;;
        memory=*) ulimit -v "${limits#memory=}" ;;
        esac
        # shellcheck disable=SC2086 # the arguments are meant to split
        exec "${user[@]}" env -i PATH="$PATH" HOME="$scratch/home" SKEINWELL_CASE="$mark" \
            XDG_RUNTIME_DIR="$scratch/runtime" env "$@" "$program" ${ARGUMENTS:-}
    ) >"$scratch/out" 2>"$scratch/err" &
    local pid=$! status waited=0 window="" display="" xauthority="" argument
    for argument; do
        case $argument in
        DISPLAY=*) display=${argument#DISPLAY=} ;;
        XAUTHORITY=*) xauthority=${argument#XAUTHORITY=} ;;
        esac
    done
    if [[ $expected == runs && -n $display ]]; then
        # A second at a time, so that a program that has ended is not waited for.
        while [[ -z $window ]] && kill -0 "$pid" 2>/dev/null && ((waited++ < 20)); do
            window=$(on_display "$display" "$xauthority" wait_for_window Skeinwell 1 2>/dev/null) ||
                window=""
        done
        # A window left over from an earlier row is not this one's.
        if [[ -n $window ]] && ! on_display "$display" "$xauthority" xprop -id "$window" _NET_WM_PID |
            grep -qx "_NET_WM_PID(CARDINAL) = $pid"; then
            window=""
        fi
        [[ -n $window ]] && sleep 1
    else
        while kill -0 "$pid" 2>/dev/null && ((waited < 100)); do
            sleep 0.1
            waited=$((waited + 1))
            [[ $expected == runs ]] && ((waited >= 15)) && break
        done
    fi
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        wait "$pid" 2>/dev/null
        status=running
    else
        wait "$pid"
        status=$?
    fi
    local first lines
    first=$(head -n1 "$scratch/err")
    lines=$(wc -l <"$scratch/err")
    local ok=1
    if [[ $expected == runs ]]; then
        [[ $status == running ]] || ok=0
        if [[ -n $display ]]; then
            [[ -n $window ]] || ok=0
            status+=", window ${window:-none}"
        fi
    else
        [[ $status == 1 && $lines -eq 1 ]] && grep -Eqx -- "$expected" <<<"$first" || ok=0
    fi
    [[ -s "$scratch/out" ]] && ok=0
    local left=()
    mapfile -t left < <(grep -lsx "SKEINWELL_CASE=$mark" --null-data /proc/[0-9]*/environ |
        cut -d/ -f3)
    ((${#left[@]})) && ok=0
    if ((ok)); then
        check "$description -> ${status}: $first" true
    else
        check "$description -> status $status, $lines lines on stderr (want $expected):" false
        head -n5 "$scratch/err" | sed 's/^/    /'
        [[ -s "$scratch/out" ]] && echo "    and it printed on stdout"
        if ((${#left[@]})); then
            echo "    and left running:"
            ps -o pid=,args= -p "${left[*]}" | sed 's/^/      /'
            kill "${left[@]}" 2>/dev/null
        fi
    fi
}

no_x='skeinwell: cannot open a window: no X display is set \(DISPLAY is empty\)'
no_wayland='(no Wayland compositor could be reached at WAYLAND_DISPLAY=wl-none|Qt has no platform named "wayland")'

# No display; Qt's own options do not apply.
row - "$no_x"
row - "$no_x" QT_QPA_PLATFORM=XCB
for arguments in "-platform offscreen" "--help" "-display $x"; do
    ARGUMENTS=$arguments row - "$no_x"
done
# X displays that are set but cannot be used.
row - "skeinwell: cannot open a window: no X display could be reached at DISPLAY=:4093" DISPLAY=:4093
row - "skeinwell: cannot open a window: DISPLAY=nonsense is not the name of an X display" DISPLAY=nonsense
row - "skeinwell: cannot open a window: the X server at DISPLAY=$x.9 has no screen 9" DISPLAY="$x.9"
row - "skeinwell: cannot open a window: the X server at DISPLAY=$xauth refused the connection: Invalid MIT-MAGIC-COOKIE-1 key" \
    DISPLAY="$xauth" XAUTHORITY="$scratch/wrong.auth"
row - "skeinwell: cannot open a window: the X server at DISPLAY=$xauth refused the connection: Authorization required, but no authorization protocol specified" \
    DISPLAY="$xauth" XAUTHORITY=/nonexistent
row runs runs DISPLAY="$xauth" XAUTHORITY="$scratch/right.auth"
# Platforms chosen by Qt's variables, in any case, one after another, or none at all.
row runs runs DISPLAY="$x" QT_QPA_PLATFORM=XCB
row runs runs -u DISPLAY QT_QPA_PLATFORM=offscreen
row - "skeinwell: cannot open a window: $no_wayland; $(sed 's/^skeinwell: cannot open a window: //' <<<"$no_x")" \
    -u DISPLAY XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wl-none
row - "skeinwell: cannot open a window: (no Wayland compositor can be found at wayland-0 \(WAYLAND_DISPLAY is empty\): XDG_RUNTIME_DIR is not set|Qt has no platform named \"wayland\"); no X display is set \(DISPLAY is empty\)" \
    -u DISPLAY -u XDG_RUNTIME_DIR "QT_QPA_PLATFORM=wayland;xcb"
row - "skeinwell: cannot open a window: (no Wayland compositor could be reached at wayland-0 \(WAYLAND_DISPLAY is empty\)|Qt has no platform named \"wayland\")" \
    -u DISPLAY QT_QPA_PLATFORM=wayland
row - 'skeinwell: cannot open a window: Qt has no platform named "nonexistent"' QT_QPA_PLATFORM=nonexistent
# Screens: 8 bits a pixel cannot show the colours, 16 can.
row - "skeinwell: cannot open a window: the screen has 8 bits per pixel, and Skeinwell needs at least 15" DISPLAY="$x8"
row runs runs DISPLAY="$x16"
# Scale factors that make no window.
for factor in 0 -1 0.001 100 inf; do
    row - "skeinwell: cannot start: QT_SCALE_FACTOR=$factor is not a usable scale factor: it must be a number from 0.01 to 54" \
        DISPLAY="$x" QT_SCALE_FACTOR=$factor
done
row - "skeinwell: cannot start: QT_SCREEN_SCALE_FACTORS=1;0 is not a usable scale factor: each must be a number from 0.01 to 54" \
    DISPLAY="$x" "QT_SCREEN_SCALE_FACTORS=1;0"
# No threads, and too little memory for Qt's plugins or for a thread's stack.
row threads "skeinwell: cannot start: no thread could be created \(Resource temporarily unavailable\).*" \
    -u XDG_RUNTIME_DIR HOME=/nonexistent DISPLAY="$x"
row memory=80000 "skeinwell: cannot (start|open a window): .*" DISPLAY="$x"
row memory=90000 "skeinwell: cannot (start|open a window): .*" DISPLAY="$x"

# Standard streams closed, as some launchers and daemons start programs: each one, and all three.
for closing in '<&-' '>&-' '2>&-' '<&- >&- 2>&-'; do
    row runs runs DISPLAY="$x" sh -c "exec \"\$0\" $closing"
done
row - "$no_x" sh -c 'exec "$0" <&- >&-'

# Too few files: the limit is checked before Qt starts, whatever the platform would be.
for files in 5 6 31; do
    row - "skeinwell: cannot start: the limit on open files is $files \(ulimit -n\), and Skeinwell needs at least 32" \
        DISPLAY="$x" sh -c "ulimit -n $files && exec \"\$0\""
done
row - "skeinwell: cannot start: the limit on open files is 12 \(ulimit -n\), and Skeinwell needs at least 32" \
    -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wl-none sh -c 'ulimit -n 12 && exec "$0"'
row runs runs DISPLAY="$x" sh -c 'ulimit -n 32 && exec "$0"'

# The display going away while the program runs ends it with one line and status 1 as well.
start_xvfb dying -screen 0 1024x768x24 || exit 1
DISPLAY="$dying" XDG_RUNTIME_DIR="$scratch/runtime" "$program" 2>"$scratch/err" &
pid=$!
on_display "$dying" "" wait_for_window Skeinwell >/dev/null ||
    check "the window opens on DISPLAY=$dying" false
kill "$XVFB_PID"
status=0
wait_for_exit "$pid" 5 || status=$?
first=$(head -n1 "$scratch/err")
if ((status == 124)); then
    check "the program ends when its X server ends (it still ran 5 s later)" false
else
    check "the X server ending -> ${status}: $first" \
        test "$status $(wc -l <"$scratch/err") $first" = \
        "1 1 skeinwell: cannot go on: the connection to the X server at DISPLAY=$dying broke"
fi

finish
