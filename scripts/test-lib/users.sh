# SPDX-License-Identifier: MIT
# Test library, user ids: one that nobody has, for a test that limits a user's processes.
#   free_uid VARIABLE             sets VARIABLE to a user id that no process and no account
#                                 has, reserved against every other caller on the machine
#                                 until this shell exits: a per-user limit (ulimit -u) set for
#                                 it counts the test's processes alone

# The ids are taken from far above any account's or container's range. Each is reserved by a
# folder that names the reserving shell, removed when that shell exits; one whose shell has gone
# without it (killed) is taken back. No descriptor is held, so the programs started from here
# have only their own.
# (The locals' names are the library's own, so that printf -v sets the caller's variable.)
test_lib_uid_reservations=/tmp/skeinwell-free-uids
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
