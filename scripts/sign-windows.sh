#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Signs Windows files (.exe, .scr, .msi) in place with osslsigncode, with the certificate that
# the environment names:
#   SKEINWELL_SIGN_PFX            the PKCS#12 file with the certificate and its key
#   SKEINWELL_SIGN_PASSWORD       its password, which may be empty
#   SKEINWELL_SIGN_TIMESTAMP_URL  optional: a time-stamp server, so that the signature outlives
#                                 the certificate
#   SKEINWELL_SIGN_TIMESTAMP_SECONDS  how long the server has to answer (60); one that does
#                                 not is asked once more, then signing fails naming it
# Without SKEINWELL_SIGN_PFX the files stay as they are, and it says so in one line. A
# certificate that cannot be read or opened fails with one line naming it.
#   scripts/sign-windows.sh FILE...
#   scripts/sign-windows.sh --note-config FILE   writes what signing depends on (the
#       certificate's path and time, the time-stamp server; never the password) to FILE, only
#       when that changed, so that a build remakes what it signs when it does
set -euo pipefail

fail() {
    echo "sign-windows: $*" >&2
    exit 1
}

pfx=${SKEINWELL_SIGN_PFX:-}
if [[ ${1:-} == --note-config ]]; then
    (($# == 2)) || fail "usage: sign-windows.sh --note-config FILE"
    note="certificate: $pfx $(stat -c %Y "$pfx" 2>/dev/null || true)
time-stamp server: ${SKEINWELL_SIGN_TIMESTAMP_URL:-}"
    [[ -f "$2" && "$(cat "$2")" == "$note" ]] || printf '%s\n' "$note" >"$2"
    exit 0
fi
(($# > 0)) || fail "usage: sign-windows.sh FILE..."
for file in "$@"; do
    [[ -f "$file" && -r "$file" && -w "$file" ]] || fail "cannot sign $file: no such writable file"
done

if [[ -z "$pfx" ]]; then
    echo "sign-windows: no certificate (SKEINWELL_SIGN_PFX is not set): $(basename -a "$@" |
        paste -sd' ') left unsigned"
    exit 0
fi
[[ -f "$pfx" && -r "$pfx" ]] || fail "cannot read the certificate $pfx"

# The password reaches each tool on a pipe, never in a file or on a command line (where every
# user's ps shows it).
password() { printf '%s\n' "${SKEINWELL_SIGN_PASSWORD:-}"; }
# openssl pkcs12 on the certificate, with its password. Older certificates are encrypted with
# ciphers that OpenSSL 3 keeps in its legacy provider.
legacy=()
pkcs12() { password | openssl pkcs12 "${legacy[@]}" -in "$pfx" -passin stdin "$@" 2>/dev/null; }
if ! pkcs12 -noout >/dev/null; then
    legacy=(-legacy)
    pkcs12 -noout >/dev/null ||
        fail "cannot open the certificate $pfx: not a PKCS#12 file, or the wrong password"
fi
# Only a count leaves the pipe, never the key.
(($(pkcs12 -nocerts -nodes | grep -c -- '-----BEGIN .*PRIVATE KEY-----') > 0)) ||
    fail "the certificate $pfx holds no private key to sign with"

# The time-stamp server has SKEINWELL_SIGN_TIMESTAMP_SECONDS (60) to answer, and a second try.
limit=${SKEINWELL_SIGN_TIMESTAMP_SECONDS:-60}
[[ $limit =~ ^[1-9][0-9]{0,4}$ ]] ||
    fail "SKEINWELL_SIGN_TIMESTAMP_SECONDS is $limit, not a whole number of seconds from 1"
tsa=${SKEINWELL_SIGN_TIMESTAMP_URL:-}
options=(-pkcs12 "$pfx" -readpass - -h sha256 -n Skeinwell)
[[ -n "$tsa" ]] && options+=(-ts "$tsa")

# Killed, the script takes the signing tool and its half-written file along.
work=$(umask 077 && mktemp -d)
signed="" child=""
cleanup() { rm -rf "$work" ${signed:+"$signed"}; }
trap cleanup EXIT
ended() {
    [[ -z "$child" ]] || kill "$child" 2>/dev/null || true
    wait 2>/dev/null || true
    exit "$1"
}
trap 'ended 129' HUP
trap 'ended 130' INT
trap 'ended 143' TERM
# Signs $1 into $signed; the status is timeout's: 124 when the time ran out. Run in the
# background and waited for, so that a signal ends it at once.
sign() {
    password | timeout "$limit" osslsigncode sign "${options[@]}" -in "$1" -out "$signed" \
        >"$work/log" 2>&1 &
    child=$!
    local status=0
    wait "$child" || status=$?
    child=
    return "$status"
}

for file in "$@"; do
    # osslsigncode writes a new file, beside the original, which it replaces only when whole.
    # It refuses to write over one, so a run that was killed before it could tidy up would
    # stop the next.
    signed="$(dirname "$file")/.$(basename "$file").signed"
    for _ in 1 2; do
        rm -f "$signed"
        status=0
        sign "$file" || status=$?
        ((status == 124)) || break
    done
    if ((status == 124)) && [[ -n "$tsa" ]]; then
        fail "the time-stamp server $tsa did not answer within $limit s, twice; $file is unsigned"
    elif ((status == 124)); then
        fail "could not sign $file: osslsigncode did not end within $limit s, twice"
    elif ((status != 0)); then
        fail "could not sign $file: $(grep -v -e '^Failed$' -e '^$' "$work/log" | head -n1)"
    fi
    chmod --reference="$file" "$signed"
    mv -f "$signed" "$file"
    signed=
    echo "sign-windows: signed $file"
done
