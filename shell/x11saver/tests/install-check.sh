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

# Valid, without even a hint.
validates_cleanly() {
    local said
    said=$(desktop-file-validate "$1") || return 1
    [[ -z "$said" ]] || { echo "  $said"; return 1; }
}

# The last paragraph of the description, which xscreensaver's settings show as it stands: a
# plain sentence, with no link or markup in it.
ends_with_a_plain_sentence() {
    local last
    last=$(xmllint --xpath 'string(/screensaver/_description)' "$1" | sed 's/[[:space:]]*$//' |
        awk -v RS= '{last = $0} END {print last}')
    [[ "$last" == *. && "$last" != *"://"* && "$last" != *"<"* ]] || {
        echo "  the last paragraph: $last"
        return 1
    }
}

# installed ROOT PREFIX: checks an installation whose files are under ROOT, for PREFIX.
installed() {
    local root=$1 prefix=$2 entry xml
    entry=$root$prefix/share/applications/screensavers/skeinwell.desktop
    xml=$root$prefix/share/xscreensaver/config/skeinwell.xml
    CHECK_PREFIX="$prefix: "
    check "the program is in libexec/xscreensaver" test -x "$root$prefix/libexec/xscreensaver/skeinwell"
    check "the entry for mate-screensaver is valid, without a hint" validates_cleanly "$entry"
    check "the entry runs the installed program on the screensaver's window" \
        grep -qx "Exec=$prefix/libexec/xscreensaver/skeinwell --root" "$entry"
    check "xscreensaver's description is well-formed and names the program" \
        test "$(xmllint --xpath 'string(/screensaver/@name)' "$xml")" = skeinwell
    check "its manual page is in section 6" \
        test -f "$root$prefix/share/man/man6/skeinwell-screensaver.6"
    check "xscreensaver's settings show a plain sentence from the description" \
        ends_with_a_plain_sentence "$xml"
    check "nothing is installed in etc (xscreensaver's own program list stays as it is)" \
        test -z "$(find "${root:-$prefix}" -path '*/etc*')"
    CHECK_PREFIX=
}

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
installed "" "$scratch/prefix"
DESTDIR=$scratch/staging cmake --install "$build" --prefix /usr >/dev/null
installed "$scratch/staging" /usr
finish
