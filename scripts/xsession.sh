# SPDX-License-Identifier: MIT
# Sourced by the scripts that run Skeinwell in a real X server: starts Xvfb on a free display
# with a window manager, and stops both when the sourcing script (or subshell) exits.
#   start_xsession [WIDTHxHEIGHT] [WM]  sets DISPLAY; the screen is 1024x768 and the window
#                                       manager openbox (or icewm, fluxbox) unless told
#   wait_for_window NAME [SECONDS]  prints the id of the window titled exactly NAME
#   close_window NAME PID           closes it; fails unless the process ends with 0
#   frame_of WINDOW                 prints the id of the window manager's frame around WINDOW
#   set_monitors WxH+X+Y...         splits the screen into these RandR monitors, the first one
#                                   primary (scripts/randr-monitors.c, built on first use into
#                                   build/tools/, or $XSESSION_TOOLS_DIR)

source "$(dirname "${BASH_SOURCE[0]}")/processes.sh"

# The part of the window that captures of the drawing area take: its 601 columns and all its
# rows but the last, which the logo covers (the logo starts on row 304, the area's last).
DRAWING_AREA_SHOWN=601x304+0+0

xsession_cleanup() {
    [[ -n "${XSESSION_WM_PID:-}" ]] && kill "$XSESSION_WM_PID" 2>/dev/null
    [[ -n "${XSESSION_X_PID:-}" ]] && kill "$XSESSION_X_PID" 2>/dev/null
    wait 2>/dev/null
    [[ -n "${XSESSION_DIR:-}" ]] && rm -rf "$XSESSION_DIR"
    return 0
}

start_xsession() {
    local screen=${1:-1024x768} wm=${2:-openbox} attempt
    XSESSION_DIR=$(mktemp -d)
    trap xsession_cleanup EXIT
    # With many X servers coming and going on one machine, a display number freed by one can be
    # handed to the next while the first is still tearing down; a session that cannot be
    # reached is started afresh.
    for attempt in 1 2 3; do
        if xsession_try_start "$screen" "$wm"; then
            return 0
        fi
        # Either may be gone already; the callers run with errexit.
        if [[ -n "${XSESSION_WM_PID:-}" ]]; then
            kill "$XSESSION_WM_PID" 2>/dev/null || true
            wait "$XSESSION_WM_PID" 2>/dev/null || true
        fi
        kill "$XSESSION_X_PID" 2>/dev/null || true
        wait "$XSESSION_X_PID" 2>/dev/null || true
        XSESSION_WM_PID=
        echo "start_xsession: attempt $attempt of 3 failed" >&2
    done
    return 1
}

xsession_try_start() {
    local screen=$1 wm=$2
    rm -f "$XSESSION_DIR/display"
    # -displayfd makes Xvfb pick a free display number itself and tell us which.
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$XSESSION_DIR/display" \
        >"$XSESSION_DIR/xvfb.log" 2>&1 &
    XSESSION_X_PID=$!
    wait_for_start Xvfb "$XSESSION_X_PID" "$XSESSION_DIR/xvfb.log" test -s "$XSESSION_DIR/display" ||
        return 1
    export DISPLAY=":$(head -n1 "$XSESSION_DIR/display")"
    if ! wait_for_start "Xvfb at DISPLAY=$DISPLAY" "$XSESSION_X_PID" "$XSESSION_DIR/xvfb.log" \
        xdpyinfo_quiet; then
        return 1
    fi
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR
    export XDG_RUNTIME_DIR="$XSESSION_DIR/runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    # Each window manager keeps its settings under a HOME of its own.
    mkdir -p "$XSESSION_DIR/home"
    case $wm in
    openbox) HOME="$XSESSION_DIR/home" openbox --sm-disable >"$XSESSION_DIR/wm.log" 2>&1 & ;;
    icewm | fluxbox) HOME="$XSESSION_DIR/home" "$wm" >"$XSESSION_DIR/wm.log" 2>&1 & ;;
    *)
        echo "start_xsession: no window manager '$wm'" >&2
        return 1
        ;;
    esac
    XSESSION_WM_PID=$!
    wait_for_start "$wm" "$XSESSION_WM_PID" "$XSESSION_DIR/wm.log" wm_running
}

xdpyinfo_quiet() {
    xdpyinfo >/dev/null 2>&1
}

# A window manager that follows the EWMH names itself on the root window once it runs.
wm_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

wait_for_window() {
    local name=$1 seconds=${2:-20} id
    for ((i = 0; i < seconds * 10; i++)); do
        id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n1 || true)
        if [[ -n "$id" ]]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "no window named '$name' appeared in ${seconds}s" >&2
    return 1
}

# close_window NAME PID: closes the window as a user would, through the window manager, waits
# up to 5 s for the process and says how it ended. Fails unless it ended with status 0.
close_window() {
    local name=$1 pid=$2 status=0
    wmctrl -c "$name"
    wait_for_exit "$pid" 5 || status=$?
    if ((status == 124)); then
        echo "FAILED: the process still ran 5 s after its window was closed"
        return 1
    fi
    if ((status != 0)); then
        echo "FAILED: closing the window ended the process with status $status, not 0"
        return 1
    fi
    echo "ok: closing the window ends the process with status 0"
}

# The window manager's frame: the ancestor just below the root.
frame_of() {
    local frame=$1 root parent
    root=$(xwininfo -root | awk '/Window id/ {print $4}')
    while parent=$(xwininfo -children -id "$frame" | awk '/Parent window id/ {print $4}') &&
        [[ "$parent" != "$root" ]]; do
        frame=$parent
    done
    echo "$frame"
}

# `xrandr --setmonitor` can quietly do nothing on Xvfb, so a helper of ours asks the server.
set_monitors() {
    local scripts tools helper
    scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    tools=${XSESSION_TOOLS_DIR:-$scripts/../build/tools}
    helper=$tools/randr-monitors
    if [[ ! -x "$helper" || "$helper" -ot "$scripts/randr-monitors.c" ]]; then
        mkdir -p "$tools"
        # Built under a name of its own and moved into place, so that tests running side by
        # side never run a half-written helper.
        cc -O2 -Wall -Wextra -Werror -o "$helper.$$" "$scripts/randr-monitors.c" \
            $(pkg-config --cflags --libs xrandr x11) && mv -f "$helper.$$" "$helper" || {
            rm -f "$helper.$$"
            return 1
        }
    fi
    "$helper" "$@"
}
