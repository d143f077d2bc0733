# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the Wayland screensaver's tests and benchmark: Debian's sway, headless with the
# pixman renderer and no input devices, with its own XDG_RUNTIME_DIR, run by a user id of its
# own when the test is root (sway refuses root), and the seat given a pointer and a keyboard by
# the seat helper.
#   start_sway [SEAT_HELPER] starts it with one 1280 x 720 output, HEADLESS-1, and with the
#                            helper (seat_devices) a pointer and a keyboard; exports
#                            XDG_RUNTIME_DIR, WAYLAND_DISPLAY and SWAYSOCK, by which this
#                            shell reaches it; SWAY_PID, SWAY_DIR (its scratch folder)
#   sway_do COMMAND...       a sway command through its IPC socket; fails when sway refuses it
#   capture OUTPUT FILE      grim's PNG of one output
#   stop_sway                ends it now rather than at exit
# It sources scripts/test-lib.sh, whose functions the sourcing script has too.

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/test-lib.sh"

start_sway() {
    local helper=${1:-} uid i
    local as_user=()
    SWAY_DIR=$(mktemp -d)
    at_exit stop_sway
    chmod 755 "$SWAY_DIR"
    mkdir -p -m 700 "$SWAY_DIR/runtime"
    mkdir -p "$SWAY_DIR/home"
    touch "$SWAY_DIR/sway.log"
    # sway refuses to run as root: there it runs as a user of its own, with all three user ids
    # changed (it checks the saved one too), and owns what it writes.
    if [[ $(id -u) -eq 0 ]]; then
        free_uid uid
        chown "$uid:$uid" "$SWAY_DIR/runtime" "$SWAY_DIR/home" "$SWAY_DIR/sway.log"
        as_user=(setpriv --reuid "$uid" --regid "$uid" --clear-groups)
    fi
    # A black background (drawn by swaybg), no bar, and nothing to run.
    printf 'output * bg #000000 solid_color\n' >"$SWAY_DIR/config"
    export XDG_RUNTIME_DIR=$SWAY_DIR/runtime
    unset DISPLAY SWAYSOCK WAYLAND_DISPLAY
    "${as_user[@]}" env -i HOME="$SWAY_DIR/home" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" PATH="$PATH" \
        WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        sway -c "$SWAY_DIR/config" >"$SWAY_DIR/sway.log" 2>&1 &
    SWAY_PID=$!
    wait_for_start sway "$SWAY_PID" "$SWAY_DIR/sway.log" sway_listening || return 1
    # sway names its own sockets.
    WAYLAND_DISPLAY=$(cd "$XDG_RUNTIME_DIR" && compgen -G 'wayland-[0-9]' | head -n1)
    SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n1)
    export WAYLAND_DISPLAY SWAYSOCK
    wait_for_start "sway's IPC" "$SWAY_PID" "$SWAY_DIR/sway.log" \
        quietly swaymsg -t get_outputs || return 1
    [[ -n "$helper" ]] || return 0
    coproc SEAT_DEVICES { "$helper"; }
    local ready=""
    read -r -t 10 ready <&"${SEAT_DEVICES[0]}" || true
    if [[ $ready != ready ]]; then
        echo "the seat helper did not start" >&2
        return 1
    fi
    for ((i = 0; i < 50; i++)); do
        swaymsg -t get_seats | grep -q keyboard && swaymsg -t get_seats | grep -q pointer &&
            return 0
        sleep 0.1
    done
    echo "the seat has no pointer and keyboard" >&2
    return 1
}

sway_listening() {
    compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" >/dev/null &&
        compgen -G "$XDG_RUNTIME_DIR/wayland-[0-9]" >/dev/null
}

quietly() { "$@" >/dev/null 2>&1; }

sway_do() {
    local out
    out=$(swaymsg -- "$@" 2>&1) || {
        echo "  swaymsg $*: $out" >&2
        return 1
    }
}

capture() { grim -o "$1" "$2"; }

stop_sway() {
    if [[ -n "${SEAT_DEVICES_PID:-}" ]]; then
        kill "$SEAT_DEVICES_PID" 2>/dev/null || true
        wait "$SEAT_DEVICES_PID" 2>/dev/null || true
        SEAT_DEVICES_PID=""
    fi
    if [[ -n "${SWAY_PID:-}" ]]; then
        kill "$SWAY_PID" 2>/dev/null || true
        wait_for_exit "$SWAY_PID" 5 >/dev/null 2>&1 || true
        SWAY_PID=""
    fi
    [[ -n "${SWAY_DIR:-}" ]] && rm -rf "$SWAY_DIR"
    SWAY_DIR=""
}
