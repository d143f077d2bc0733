#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs into a scratch prefix, and into a staging folder as a package build does, and
# checks what the screensaver program brings: the program where xscreensaver looks for it, its
# description for xscreensaver's settings, and an entry for mate-screensaver that runs it from
# where it was installed, whatever the prefix. Nothing goes near xscreensaver's own settings.
#   install-check.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/../../../scripts/test-lib.sh"
build=$1
scratch=$(mktemp -d)
at_exit 'rm -rf "$scratch"'

# installed ROOT PREFIX: checks an installation whose files are under ROOT, for PREFIX.
installed() {
    local root=$1 prefix=$2 entry xml
    entry=$root$prefix/share/applications/screensavers/skeinwell.desktop
    xml=$root$prefix/share/xscreensaver/config/skeinwell.xml
    CHECK_PREFIX="$prefix: "
    check "the program is in libexec/xscreensaver" test -x "$root$prefix/libexec/xscreensaver/skeinwell"
    check "the entry for mate-screensaver is valid" desktop-file-validate "$entry"
    check "the entry runs the installed program on the screensaver's window" \
        grep -qx "Exec=$prefix/libexec/xscreensaver/skeinwell --root" "$entry"
    check "xscreensaver's description is well-formed and names the program" \
        test "$(xmllint --xpath 'string(/screensaver/@name)' "$xml")" = skeinwell
    check "its manual page is in section 6" \
        test -f "$root$prefix/share/man/man6/skeinwell-screensaver.6"
    check "nothing is installed in etc (xscreensaver's own program list stays as it is)" \
        test -z "$(find "${root:-$prefix}" -path '*/etc*')"
    CHECK_PREFIX=
}

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
installed "" "$scratch/prefix"
DESTDIR=$scratch/staging cmake --install "$build" --prefix /usr >/dev/null
installed "$scratch/staging" /usr
finish
