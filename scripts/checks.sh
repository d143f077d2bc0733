# SPDX-License-Identifier: MIT
# Sourced by the end-to-end test scripts: each check says "ok: ..." or "FAILED: ...", and
# `failures` counts the failed ones. CHECK_PREFIX, when set, goes before every description.
#   check DESCRIPTION COMMAND...    runs COMMAND and reports it as DESCRIPTION

failures=0
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok: ${CHECK_PREFIX:-}$what"
    else
        echo "FAILED: ${CHECK_PREFIX:-}$what"
        failures=$((failures + 1))
    fi
}
