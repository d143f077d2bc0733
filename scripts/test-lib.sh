# SPDX-License-Identifier: MIT
# The one shell library of Skeinwell's test, benchmark and screenshot scripts, sourced once:
#   source "$(dirname "$0")/../../../scripts/test-lib.sh"
# so that each script writes only its own cases. Every function works under `set -euo pipefail`
# and without errexit alike. Names that begin with test_lib_ are the library's own inner parts;
# a script defines none of the names below again.
#
# Checks and the closing line
#   check DESCRIPTION COMMAND...  runs COMMAND and says "ok: DESCRIPTION" or "FAILED:
#                                 DESCRIPTION", counting each; CHECK_PREFIX, when set, goes
#                                 before every description. Returns 0 either way.
#   skip DESCRIPTION WHY          says "skipped (WHY): DESCRIPTION" and counts it
#   finish [FILE...]              ends the script with the tally "N passed, N failed[, N
#                                 skipped]" and status 1 when a check failed, else 0; where one
#                                 failed, first shows each FILE that is not empty
#   $failures                     the checks failed so far
#   value KEY TEXT                prints the value of TEXT's first KEY=VALUE line
#
# Processes
#   at_exit COMMAND               evals COMMAND when this shell (or this subshell) exits, the
#                                 last registered first; scripts register here, never with
#                                 their own `trap ... EXIT`, which would replace the others
#   wait_for_start NAME PID LOG COMMAND...
#                                 waits up to 10 s for COMMAND to succeed while PID runs;
#                                 otherwise prints "NAME did not start:" and LOG, and fails
#   wait_for_exit PID SECONDS     waits for PID and returns its status; kills it and returns
#                                 124 when it outlives SECONDS
#   cpu_ticks PID...              the processes' CPU time so far (user and system), in clock
#                                 ticks (getconf CLK_TCK a second); one gone counts nothing
#   resident_mb PID               the process's resident memory, in MB
#   free_uid VARIABLE             sets VARIABLE to a user id that no process and no account
#                                 has, reserved against every other caller on the machine
#                                 until this shell exits: a per-user limit (ulimit -u) set for
#                                 it counts the test's processes alone
#
# X servers and windows
#   start_xvfb VARIABLE [-auth FILE] [XVFB_ARGUMENT...]
#                                 starts Xvfb on a free display and waits until it answers;
#                                 sets VARIABLE to the display (":N") and XVFB_PID to the
#                                 server's process. With -auth, FILE's first cookie is also
#                                 entered for that display, so XAUTHORITY=FILE reaches it.
#                                 The server ends when this shell exits.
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
#   set_monitors WxH+X+Y...       splits the X screen of DISPLAY into these RandR 1.5 monitors,
#                                 the first one primary, and checks that the server reports
#                                 them (scripts/randr-monitors.c, built on first use into
#                                 build/tools/, or into $SET_MONITORS_TOOLS_DIR)
#   $DRAWING_AREA_SHOWN           the geometry of the drawing area that captures take: its 601
#                                 columns and all its rows but the last, which the logo covers
#                                 (the logo starts on row 304, the area's last)
#
# Pictures
#   check_nothing_stale DESCRIPTION FIRST SECOND [GEOMETRY]
#                                 checks two captures of a drawing area taken a second apart
#                                 (both cropped to GEOMETRY when given): each trail pixel of the
#                                 first, neither black nor a full line colour, has faded further
#                                 or been drawn again in the second. A line passing a pixel again
#                                 at the same level leaves a few as they were (up to 1 % of
#                                 them, scattered or along a row), but no 8 x 8 patch whose
#                                 trail pixels all stayed, as a part not put on screen again
#                                 leaves (see stale-pixels.py). The figures go into the
#                                 description.
#   stale_pixels FIRST SECOND [GEOMETRY]
#                                 the same comparison: prints its figures, and fails when
#                                 something stayed stale

DRAWING_AREA_SHOWN=601x304+0+0
test_lib_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

failures=0
test_lib_passed=0 test_lib_skipped=0

check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok: ${CHECK_PREFIX:-}$what"
        test_lib_passed=$((test_lib_passed + 1))
    else
        echo "FAILED: ${CHECK_PREFIX:-}$what"
        failures=$((failures + 1))
    fi
    return 0
}

skip() {
    echo "skipped ($2): ${CHECK_PREFIX:-}$1"
    test_lib_skipped=$((test_lib_skipped + 1))
}

finish() {
    local file
    if ((failures)); then
        for file in "$@"; do
            [[ -s "$file" ]] || continue
            echo "--- ${file##*/}"
            cat "$file"
        done
    fi
    echo "$test_lib_passed passed, $failures failed$( ((test_lib_skipped == 0)) ||
        echo ", $test_lib_skipped skipped")"
    exit $((failures > 0))
}

value() { grep -m1 "^$1=" <<<"$2" | cut -d= -f2-; }

# Each hook is kept with the shell that registered it: a subshell inherits the list, and must
# run only its own.
test_lib_exit_hooks=()
at_exit() {
    local hook="$BASHPID $1" known
    for known in "${test_lib_exit_hooks[@]}"; do
        [[ "$known" == "$hook" ]] && return 0
    done
    test_lib_exit_hooks+=("$hook")
    trap test_lib_run_exit_hooks EXIT
}

test_lib_run_exit_hooks() {
    local i
    for ((i = ${#test_lib_exit_hooks[@]} - 1; i >= 0; i--)); do
        [[ "${test_lib_exit_hooks[i]%% *}" == "$BASHPID" ]] || continue
        eval "${test_lib_exit_hooks[i]#* }" || true
    done
}

wait_for_start() {
    local name=$1 pid=$2 log=$3 tries=0
    shift 3
    until "$@"; do
        if ((++tries > 100)) || ! kill -0 "$pid" 2>/dev/null; then
            echo "$name did not start:" >&2
            cat "$log" >&2
            return 1
        fi
        sleep 0.1
    done
}

wait_for_exit() {
    local pid=$1 seconds=$2 i
    for ((i = 0; i < seconds * 10; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -9 "$pid"
        wait "$pid" 2>/dev/null || true
        return 124
    fi
    wait "$pid"
}

# The ids are taken from far above any account's or container's range. Each is reserved by a
# folder that names the reserving shell, removed when that shell exits; one whose shell has gone
# without it (killed) is taken back. No descriptor is held, so the programs started from here
# have only their own.
# (The locals' names are the library's own, so that printf -v sets the caller's variable.)
test_lib_uid_reservations=/tmp/skeinwell-free-uids
cpu_ticks() {
    local pid total=0 ticks
    for pid in "$@"; do
        ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null) || ticks=0
        total=$((total + ${ticks:-0}))
    done
    echo "$total"
}

resident_mb() { awk '/^VmRSS:/ {printf "%.0f", $2 / 1024}' "/proc/$1/status"; }

free_uid() {
    local test_lib_uid test_lib_tries test_lib_reserved test_lib_owner
    mkdir -p "$test_lib_uid_reservations"
    test_lib_uid=$((1500000000 + RANDOM * 1000))
    for ((test_lib_tries = 0; test_lib_tries < 1000; test_lib_tries++, test_lib_uid++)); do
        getent passwd "$test_lib_uid" >/dev/null && continue
        test_lib_reserved=$test_lib_uid_reservations/$test_lib_uid
        if ! mkdir "$test_lib_reserved" 2>/dev/null; then
            test_lib_owner=$(cat "$test_lib_reserved/owner" 2>/dev/null || true)
            # No owner yet: another shell is reserving it this moment.
            [[ -n "$test_lib_owner" ]] && ! kill -0 "$test_lib_owner" 2>/dev/null || continue
            rm -rf "$test_lib_reserved"
            mkdir "$test_lib_reserved" 2>/dev/null || continue
        fi
        echo "$BASHPID" >"$test_lib_reserved/owner"
        at_exit "rm -rf '$test_lib_reserved'"
        if test_lib_uid_in_use "$test_lib_uid"; then
            continue
        fi
        printf -v "$1" %s "$test_lib_uid"
        return 0
    done
    echo "free_uid: no free user id found" >&2
    return 1
}

test_lib_uid_in_use() {
    ps -e -o ruid=,euid=,suid= | awk -v uid="$1" '$1 == uid || $2 == uid || $3 == uid {found = 1}
        END {exit !found}'
}

# Scratch files of the library's own: the servers' logs.
test_lib_scratch() {
    if [[ -z "${test_lib_dir:-}" ]]; then
        test_lib_dir=$(mktemp -d)
        at_exit 'rm -rf "$test_lib_dir"'
    fi
}

test_lib_xvfb_pids=()
start_xvfb() {
    local test_lib_variable=$1 auth="" log test_lib_display
    shift
    [[ "${1:-}" != -auth ]] || auth=$2
    test_lib_scratch
    log=$(mktemp "$test_lib_dir/xvfb.XXXXXX")
    # -displayfd makes Xvfb pick a free display number itself and tell us which. -noreset: a
    # server whose last client leaves would otherwise refuse the next one while it resets, as
    # no desktop's server does.
    Xvfb -displayfd 3 -nolisten tcp -noreset "$@" 3>"$log.display" >"$log" 2>&1 &
    XVFB_PID=$!
    test_lib_xvfb_pids+=("$XVFB_PID")
    at_exit test_lib_stop_xvfbs
    wait_for_start Xvfb "$XVFB_PID" "$log" test -s "$log.display" || return 1
    test_lib_display=":$(head -n1 "$log.display")"
    if [[ -n "$auth" ]]; then
        xauth -q -f "$auth" add "$test_lib_display" . \
            "$(xauth -f "$auth" list | awk '{print $3; exit}')"
    fi
    # The socket is there before the server serves it.
    wait_for_start "Xvfb at DISPLAY=$test_lib_display" "$XVFB_PID" "$log" \
        test_lib_answers "$test_lib_display" "${auth:-${XAUTHORITY:-}}" || return 1
    printf -v "$test_lib_variable" %s "$test_lib_display"
}

test_lib_answers() { DISPLAY=$1 XAUTHORITY=$2 xdpyinfo >/dev/null 2>&1; }

test_lib_stop_xvfbs() {
    ((${#test_lib_xvfb_pids[@]})) || return 0
    kill "${test_lib_xvfb_pids[@]}" 2>/dev/null || true
    wait "${test_lib_xvfb_pids[@]}" 2>/dev/null || true
    test_lib_xvfb_pids=()
}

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

stale_pixels() { python3 "$test_lib_here/stale-pixels.py" "$@"; }

check_nothing_stale() {
    local what=$1 said status=0
    shift
    said=$(stale_pixels "$@" 2>&1) || status=$?
    check "$what: $said" test "$status" -eq 0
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
    tools=${SET_MONITORS_TOOLS_DIR:-$scripts/../build/tools}
    helper=$tools/randr-monitors
    if [[ ! -x "$helper" || "$helper" -ot "$scripts/randr-monitors.c" ]]; then
        mkdir -p "$tools"
        # Built under a name of its own and moved into place, so that tests running side by
        # side never run a half-written helper.
        # shellcheck disable=SC2046 # pkg-config's flags are words
        if ! cc -O2 -Wall -Wextra -Werror -o "$helper.$$" "$scripts/randr-monitors.c" \
            $(pkg-config --cflags --libs xrandr x11) || ! mv -f "$helper.$$" "$helper"; then
            rm -f "$helper.$$"
            return 1
        fi
    fi
    "$helper" "$@"
}
