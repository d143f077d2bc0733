#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The test harness itself: the tally, clean-ups, prerequisites, TEST_RUN and TEST_VERBOSE, each
# seen through a small script that sources it, as every test does.
set -euo pipefail
lib=$(cd "$(dirname "$0")/.." && pwd)/test-lib.sh
source "$lib"

scratch=$(mktemp -d)
at_exit 'rm -rf "$scratch"'

# run_script BODY: runs BODY as a test script, and leaves its output in $out and status in $script_status.
run_script() {
    script_status=0
    out=$(cd "$scratch" && bash -c "set -euo pipefail; source '$lib'; $1" 2>&1) || script_status=$?
}
has() { grep -qxF -- "$1" <<<"$out"; }

run_script 'check yes true; check no false; check also true; finish'
check "the tally counts passes and failures, and a failure gives status 1" \
    eval 'has "2 passed, 1 failed" && has "FAILED: no" && ((script_status == 1))'
run_script 'check yes true; skip later "no reason"; finish'
check "skips are counted apart, and status is 0 without a failure" \
    eval 'has "1 passed, 0 failed, 1 skipped" && has "skipped (no reason): later" && ((script_status == 0))'

run_script 'step() { test_when_finished "echo first-registered >>log"; test_when_finished "echo second >>log"; "$@"; }
    check passes step true; check fails step false; cat log; finish'
check "clean-ups run after a check that passed and one that failed, the last registered first" \
    eval 'diff <(grep -x "first-registered\|second" <<<"$out") <(printf "%s\n" second first-registered second first-registered)'
run_script 'step() { test_when_finished false; }; check "its clean-up fails" step; finish'
check "a clean-up that fails fails its check" eval 'has "FAILED: its clean-up fails"'
run_script 'test_when_finished true'
check "test_when_finished outside a check is refused" \
    eval '((script_status != 0)) && grep -q "only a check" <<<"$out"'

run_script 'test_lazy_prereq COUNTED eval "echo asked >>asked; true"
    test_lazy_prereq NEVER false
    check --needs COUNTED one true; check --needs COUNTED two true
    check --needs COUNTED,NEVER three true; check --needs tool:bash four true
    check --needs tool:no-such-program-here five true; finish'
check "a missing prerequisite skips its check with its name" \
    eval 'has "skipped (missing NEVER): three" && has "skipped (missing tool:no-such-program-here): five"'
check "met prerequisites, tools among them, let their checks run" \
    eval 'has "ok: one" && has "ok: two" && has "ok: four"'
check "a lazy prerequisite is asked once" eval '[[ $(wc -l <"$scratch/asked") == 1 ]]'

run_script 'check "the SIGTERM case" true; check "another" false; finish'
check "without TEST_RUN every check runs" eval 'has "1 passed, 1 failed"'
TEST_RUN='*SIGTERM*' run_script 'check "the SIGTERM case" true; check "another" false; finish'
check "TEST_RUN runs the checks it matches and skips the rest" \
    eval 'has "ok: the SIGTERM case" && has "skipped (not chosen by TEST_RUN): another" && ((script_status == 0))'

echo kept >"$scratch/kept.log"
TEST_VERBOSE=1 run_script 'check traced test 1 = 1; finish kept.log'
check "TEST_VERBOSE shows each command, its status and the kept files" \
    eval 'has "+ test 1 = 1" && has "+ status 0" && has "--- kept.log" && has kept'
run_script 'check quiet true; finish kept.log'
check "without it, files are shown only when a check failed" eval '! has kept'

finish
