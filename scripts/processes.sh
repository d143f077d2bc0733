# SPDX-License-Identifier: MIT
# Sourced by the scripts that start servers and programs in the background:
#   wait_for_start NAME PID LOG COMMAND...  waits up to 10 s for COMMAND to succeed while PID
#                                           runs; otherwise prints "NAME did not start:" and
#                                           its LOG, and fails
#   wait_for_exit PID SECONDS               waits for PID and returns its status; kills it and
#                                           returns 124 when it outlives SECONDS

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
