#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Signs Windows files (.exe, .scr, .msi) in place with osslsigncode, with the certificate that
# the environment names:
#   SKEINWELL_SIGN_PFX            the PKCS#12 file with the certificate and its key
#   SKEINWELL_SIGN_PASSWORD       its password, which may be empty
#   SKEINWELL_SIGN_TIMESTAMP_URL  optional: a time-stamp server, so that the signature outlives
#                                 the certificate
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

# The password goes to the tools in a file only this user can read, never on a command line,
# where every user's ps shows it.
work=$(umask 077 && mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s\n' "${SKEINWELL_SIGN_PASSWORD:-}" >"$work/password"
# Older certificates are encrypted with ciphers that OpenSSL 3 keeps in its legacy provider.
if ! openssl pkcs12 -in "$pfx" -noout -passin "file:$work/password" >/dev/null 2>&1 &&
    ! openssl pkcs12 -legacy -in "$pfx" -noout -passin "file:$work/password" >/dev/null 2>&1; then
    fail "cannot open the certificate $pfx: not a PKCS#12 file, or the wrong password"
fi

options=(-pkcs12 "$pfx" -readpass "$work/password" -h sha256 -n Skeinwell)
[[ -n "${SKEINWELL_SIGN_TIMESTAMP_URL:-}" ]] && options+=(-ts "$SKEINWELL_SIGN_TIMESTAMP_URL")
for file in "$@"; do
    # osslsigncode writes a new file, beside the original, which it replaces only when whole.
    # It refuses to write over one, so a run that was killed before it could tidy up would
    # stop the next.
    signed="$(dirname "$file")/.$(basename "$file").signed"
    rm -f "$signed"
    trap 'rm -rf "$work" "$signed"' EXIT
    if ! osslsigncode sign "${options[@]}" -in "$file" -out "$signed" >"$work/log" 2>&1; then
        fail "could not sign $file: $(grep -v -e '^Failed$' -e '^$' "$work/log" | head -n1)"
    fi
    chmod --reference="$file" "$signed"
    mv -f "$signed" "$file"
    echo "sign-windows: signed $file"
done
