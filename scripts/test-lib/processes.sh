# SPDX-License-Identifier: MIT
# Test library, processes: waiting for one to start or end, and what one costs.
#   wait_for_start NAME PID LOG COMMAND...
#                                 waits up to 10 s for COMMAND to succeed while PID runs;
#                                 otherwise prints "NAME did not start:" and LOG, and fails
#   wait_for_exit PID SECONDS     waits for PID and returns its status; kills it and returns
#                                 124 when it outlives SECONDS
#   cpu_nanoseconds PID...        the CPU time so far of the processes' threads, in
#                                 nanoseconds as the scheduler counts it; one gone counts nothing
#   cpu_share SECONDS "PID..." ["SERVER_PID..."]
#                                 watches both groups for SECONDS and prints "PROGRAM SERVER",
#                                 each group's CPU over that time in percent of one core (the
#                                 server's 0 when none is named): a program's cost with that of
#                                 the display server that puts its frames on screen
#   resident_mb PID               the process's resident memory, in MB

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

# The scheduler's own count, not the clock ticks of /proc/PID/stat: a program that wakes 20 times
# a second for a millisecond is seen there only by the ticks that happen to fall on it, and a
# few seconds of a 1 % share are a handful of ticks.
cpu_nanoseconds() {
    local pid
    for pid in "$@"; do
        cat /proc/"$pid"/task/*/schedstat 2>/dev/null || true
    done | awk '{total += $1} END {printf "%d\n", total}'
}

# The lists are words: one pid each.
# shellcheck disable=SC2086
cpu_share() {
    local seconds=$1 programs=$2 servers=${3:-} start server_start end server_end since
    since=$(date +%s%N)
    start=$(cpu_nanoseconds $programs) server_start=$(cpu_nanoseconds $servers)
    sleep "$seconds"
    end=$(cpu_nanoseconds $programs) server_end=$(cpu_nanoseconds $servers)
    awk -v p=$((end - start)) -v s=$((server_end - server_start)) \
        -v t=$(($(date +%s%N) - since)) 'BEGIN {printf "%.2f %.2f\n", 100 * p / t, 100 * s / t}'
}

resident_mb() { awk '/^VmRSS:/ {printf "%.0f", $2 / 1024}' "/proc/$1/status"; }
