# SPDX-License-Identifier: MIT
# Sourced by the scripts that run Skeinwell natively on Wayland: starts Debian's weston with its
# headless backend (the pixman renderer, a 1024 x 768 output) in a private runtime directory
# with a socket of its own, and stops it when the sourcing script exits.
#   start_weston [PROBE_MODULE]   sets XDG_RUNTIME_DIR and WAYLAND_DISPLAY, unsets DISPLAY;
#                                 with the probe module, the commands below work
#   describe PID                  prints what weston knows of PID's window (key=value lines)
#   wait_for_toplevel PID [SECONDS]  waits until PID shows a titled window, and describes it
#   probe COMMAND PID             sends the probe a command (close)
#   screenshot PATH               saves the whole output as a PNG
#   stop_weston [SIGNAL]          stops the compositor (with SIGTERM unless told)
# It sources scripts/test-lib.sh, whose functions the sourcing script has too.

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/test-lib.sh"

weston_cleanup() {
    [[ -n "${WESTON_PID:-}" ]] && kill "$WESTON_PID" 2>/dev/null
    wait 2>/dev/null
    [[ -n "${WESTON_DIR:-}" ]] && rm -rf "$WESTON_DIR"
    return 0
}

start_weston() {
    local module=${1:-}
    WESTON_DIR=$(mktemp -d)
    at_exit weston_cleanup
    export XDG_RUNTIME_DIR="$WESTON_DIR/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    export WAYLAND_DISPLAY="skeinwell-$$"
    unset DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR
    local modules=()
    if [[ -n "$module" ]]; then
        export SKEINWELL_PROBE_DIR="$WESTON_DIR/probe"
        mkdir "$SKEINWELL_PROBE_DIR"
        mkfifo "$SKEINWELL_PROBE_DIR/in"
        modules=(--modules="$(realpath "$module")")
    fi
    # --debug lets weston-screenshooter take pictures; the socket is private to this directory.
    weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 \
        --socket="$WAYLAND_DISPLAY" --idle-time=0 --no-config --debug "${modules[@]}" \
        >"$WESTON_DIR/weston.log" 2>&1 &
    WESTON_PID=$!
    wait_for_start weston "$WESTON_PID" "$WESTON_DIR/weston.log" weston_listening
}

# Its socket is there before it serves it; "launching" comes once it does.
weston_listening() {
    [[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]] && grep -q 'launching' "$WESTON_DIR/weston.log"
}

stop_weston() {
    kill -s "${1:-TERM}" "$WESTON_PID" 2>/dev/null || true
    wait "$WESTON_PID" 2>/dev/null || true
    WESTON_PID=
}

# Writing to the FIFO waits for a reader: should weston have gone, that fails after 5 s.
probe() {
    timeout 5 bash -c 'echo "$2" >"$1"' _ "$SKEINWELL_PROBE_DIR/in" "$*" || {
        echo "the probe in weston is not listening" >&2
        return 1
    }
}

describe() {
    local answer
    answer=$(mktemp -u "$SKEINWELL_PROBE_DIR/answer.XXXXXX")
    probe describe "$1" "$answer"
    for ((i = 0; i < 50; i++)); do
        if [[ -e "$answer" ]]; then
            cat "$answer"
            rm -f "$answer"
            return 0
        fi
        sleep 0.05
    done
    echo "the probe did not answer" >&2
    return 1
}

wait_for_toplevel() {
    local pid=$1 seconds=${2:-20} answer
    for ((j = 0; j < seconds * 10; j++)); do
        answer=$(describe "$pid")
        if grep -q '^title=.' <<<"$answer" && ! grep -q '^content=0x0' <<<"$answer"; then
            echo "$answer"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "no window of process $pid appeared in weston within ${seconds}s" >&2
    return 1
}

# weston-screenshooter names its picture after the current second, in the current directory.
screenshot() {
    local into
    into=$(mktemp -d "$WESTON_DIR/shot.XXXXXX")
    (cd "$into" && weston-screenshooter)
    mv "$into"/*.png "$1"
    rmdir "$into"
}
