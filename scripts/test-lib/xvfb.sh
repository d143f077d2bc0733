# SPDX-License-Identifier: MIT
# Test library, X servers: an Xvfb on a free display, gone when the script ends.
#   start_xvfb VARIABLE [-auth FILE] [XVFB_ARGUMENT...]
#                                 starts Xvfb on a free display and waits until it answers;
#                                 sets VARIABLE to the display (":N") and XVFB_PID to the
#                                 server's process. With -auth, FILE's first cookie is also
#                                 entered for that display, so XAUTHORITY=FILE reaches it.
#                                 The server ends when this shell exits.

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
