# SPDX-License-Identifier: MIT
# Test library, window managers: an X session with one, and the windows it manages.
#   start_xsession [WIDTHxHEIGHT] [WM]
#                                 an Xvfb screen (1024x768) with a window manager (openbox,
#                                 icewm or fluxbox); exports DISPLAY and a private
#                                 XDG_RUNTIME_DIR, and sets XSESSION_DIR, a scratch folder
#                                 that lives as long as the session
#   stop_xsession                 ends that session now rather than at exit
#   wait_for_window NAME [SECONDS]
#                                 prints the id of the visible X window titled exactly NAME,
#                                 waiting up to SECONDS (20) for it
#   close_window NAME PID         closes that window through the window manager, and checks
#                                 that PID then ends within 5 s with status 0
#   frame_of WINDOW               prints the id of the window manager's frame around WINDOW

start_xsession() {
    local screen=${1:-1024x768} wm=${2:-openbox} attempt
    XSESSION_DIR=$(mktemp -d)
    at_exit stop_xsession
    # With many X servers coming and going on one machine, a display number freed by one can be
    # handed to the next while the first is still tearing down; a session that cannot be
    # reached is started afresh.
    for attempt in 1 2 3; do
        if test_lib_try_xsession "$screen" "$wm"; then
            return 0
        fi
        test_lib_stop_session_processes
        echo "start_xsession: attempt $attempt of 3 failed" >&2
    done
    return 1
}

test_lib_try_xsession() {
    local screen=$1 wm=$2 display
    start_xvfb display -screen 0 "${screen}x24" || return 1
    XSESSION_X_PID=$XVFB_PID
    export DISPLAY=$display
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
    wait_for_start "$wm" "$XSESSION_WM_PID" "$XSESSION_DIR/wm.log" test_lib_wm_running
}

# A window manager that follows the EWMH names itself on the root window once it runs.
test_lib_wm_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Either may be gone already.
test_lib_stop_session_processes() {
    local pid
    for pid in "${XSESSION_WM_PID:-}" "${XSESSION_X_PID:-}"; do
        [[ -n "$pid" ]] || continue
        # A window manager caught mid-drag on a busy machine can outlast its SIGTERM.
        kill "$pid" 2>/dev/null || true
        wait_for_exit "$pid" 5 >/dev/null 2>&1 || true
    done
    XSESSION_WM_PID="" XSESSION_X_PID=""
}

stop_xsession() {
    test_lib_stop_session_processes
    [[ -n "${XSESSION_DIR:-}" ]] && rm -rf "$XSESSION_DIR"
    XSESSION_DIR=
}

wait_for_window() {
    local name=$1 seconds=${2:-20} id i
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

close_window() {
    local name=$1 pid=$2 status=0 ended
    wmctrl -c "$name" || true
    wait_for_exit "$pid" 5 || status=$?
    ended="it ended with $status"
    ((status == 124)) && ended="it still ran 5 s later"
    check "closing the window ends the process with status 0 ($ended)" test "$status" -eq 0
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
