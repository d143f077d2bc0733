# SPDX-License-Identifier: MIT
# The test harness of Skeinwell's test, benchmark and screenshot scripts, with the helpers of
# scripts/test-lib/ loaded behind it; each script sources it once:
#   source "$(dirname "$0")/../../../scripts/test-lib.sh"
# and writes only its own cases. Every function works under `set -euo pipefail` and without
# errexit alike. Names that begin with test_lib_ are the library's own inner parts; a script
# defines none of the names below again.
#
# Checks and the closing line
#   check [--needs PREREQ[,PREREQ...]] DESCRIPTION COMMAND...
#                                 runs COMMAND and says "ok: DESCRIPTION" or "FAILED:
#                                 DESCRIPTION", counting each; CHECK_PREFIX, when set, goes
#                                 before every description. Skipped, with the reason, when a
#                                 prerequisite is missing or TEST_RUN leaves it out. Returns 0
#                                 either way.
#   test_when_finished COMMAND    from inside a check's COMMAND: evals COMMAND once that check
#                                 has ended, passed or failed, the last registered first; a
#                                 clean-up that fails fails the check
#   skip DESCRIPTION WHY          says "skipped (WHY): DESCRIPTION" and counts it
#   finish [FILE...]              ends the script with the tally "N passed, N failed[, N
#                                 skipped]" and status 1 when a check failed, else 0; where one
#                                 failed (or with TEST_VERBOSE), first shows each FILE that is
#                                 not empty
#   $failures                     the checks failed so far
#   value KEY TEXT                prints the value of TEXT's first KEY=VALUE line
#
# Prerequisites: named conditions a check may need
#   test_set_prereq NAME          NAME holds from now on
#   test_lazy_prereq NAME COMMAND...
#                                 NAME holds if COMMAND succeeds, asked once, when first needed
#   test_have_prereq NAME[,NAME...]
#                                 succeeds when every NAME holds; tool:PROGRAM holds when
#                                 PROGRAM is on the PATH. Sets test_lib_missing to the first
#                                 that does not.
#
# Choosing and watching checks, from the environment
#   TEST_RUN=PATTERN              runs only the checks whose description matches the bash
#                                 pattern (for example '*SIGTERM*'); the rest are skipped
#   TEST_VERBOSE=1                shows each check's command before it runs and its status
#                                 after, and finish's files even when all passed
#
# Ending
#   at_exit COMMAND               evals COMMAND when this shell (or this subshell) exits, the
#                                 last registered first; scripts register here, never with
#                                 their own `trap ... EXIT`, which would replace the others
#
# The helpers, a file for each job (each lists its functions at its top):
#   test-lib/processes.sh         wait_for_start, wait_for_exit, cpu_nanoseconds, cpu_share,
#                                 resident_mb
#   test-lib/users.sh             free_uid
#   test-lib/xvfb.sh              start_xvfb
#   test-lib/xsession.sh          start_xsession, stop_xsession, wait_for_window, close_window,
#                                 frame_of
#   test-lib/randr.sh             set_monitors
#   test-lib/pictures.sh          line_colours, faded_colours_of, faded_line_colours,
#                                 has_full_colours, check_nothing_stale, stale_pixels,
#                                 $DRAWING_AREA_SHOWN

test_lib_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

failures=0
test_lib_passed=0 test_lib_skipped=0
test_lib_in_check=false
test_lib_cleanups=()

check() {
    local test_lib_needs="" test_lib_what test_lib_status=0 test_lib_i
    if [[ "${1:-}" == --needs ]]; then
        test_lib_needs=$2
        shift 2
    fi
    test_lib_what=$1
    shift
    # shellcheck disable=SC2053 # the pattern is meant to match as a pattern
    if [[ -n "${TEST_RUN:-}" && "$test_lib_what" != $TEST_RUN ]]; then
        skip "$test_lib_what" "not chosen by TEST_RUN"
        return 0
    fi
    if [[ -n "$test_lib_needs" ]] && ! test_have_prereq "$test_lib_needs"; then
        skip "$test_lib_what" "missing $test_lib_missing"
        return 0
    fi
    [[ -z "${TEST_VERBOSE:-}" ]] || echo "+ $*"
    test_lib_in_check=true
    test_lib_cleanups=()
    "$@" || test_lib_status=$?
    test_lib_in_check=false
    for ((test_lib_i = ${#test_lib_cleanups[@]} - 1; test_lib_i >= 0; test_lib_i--)); do
        if ! eval "${test_lib_cleanups[test_lib_i]}"; then
            echo "clean-up failed: ${test_lib_cleanups[test_lib_i]}"
            ((test_lib_status != 0)) || test_lib_status=1
        fi
    done
    test_lib_cleanups=()
    [[ -z "${TEST_VERBOSE:-}" ]] || echo "+ status $test_lib_status"
    if ((test_lib_status == 0)); then
        echo "ok: ${CHECK_PREFIX:-}$test_lib_what"
        test_lib_passed=$((test_lib_passed + 1))
    else
        echo "FAILED: ${CHECK_PREFIX:-}$test_lib_what"
        failures=$((failures + 1))
    fi
    return 0
}

test_when_finished() {
    if ! $test_lib_in_check; then
        echo "test_when_finished: only a check's command can register a clean-up" >&2
        return 1
    fi
    test_lib_cleanups+=("$1")
}

skip() {
    echo "skipped ($2): ${CHECK_PREFIX:-}$1"
    test_lib_skipped=$((test_lib_skipped + 1))
}

finish() {
    local file
    if ((failures)) || [[ -n "${TEST_VERBOSE:-}" ]]; then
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

# Each prerequisite is "yes", "no", or the command that tells, until it is asked.
declare -A test_lib_prereqs=()
test_set_prereq() { test_lib_prereqs[$1]=yes; }
test_lazy_prereq() {
    local name=$1
    shift
    test_lib_prereqs[$name]=$(printf '%q ' "$@")
}
test_have_prereq() {
    local name known
    local -a names
    IFS=, read -ra names <<<"$1"
    for name in "${names[@]}"; do
        known=${test_lib_prereqs[$name]:-}
        if [[ -z "$known" && "$name" == tool:* ]]; then
            known="command -v $(printf %q "${name#tool:}")"
        fi
        if [[ "$known" != yes ]]; then
            # Asked in a subshell of its own, so that it changes nothing here.
            if [[ -n "$known" && "$known" != no ]] && (eval "$known") >/dev/null 2>&1; then
                known=yes
            else
                known=no
            fi
            test_lib_prereqs[$name]=$known
        fi
        if [[ "$known" == no ]]; then
            test_lib_missing=$name
            return 1
        fi
    done
}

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

# Scratch files of the library's own: the servers' logs.
test_lib_scratch() {
    if [[ -z "${test_lib_dir:-}" ]]; then
        test_lib_dir=$(mktemp -d)
        at_exit 'rm -rf "$test_lib_dir"'
    fi
}

for test_lib_helper in processes users xvfb xsession randr pictures; do
    # shellcheck source=/dev/null
    source "$test_lib_here/test-lib/$test_lib_helper.sh"
done
unset test_lib_helper
