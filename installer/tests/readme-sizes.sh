#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's rounded sizes of what the Windows build makes, held to within 10 % of the files.
#   readme-sizes.sh README.md SKEINWELL.exe SKEINWELL.scr PACKAGE.msi
set -euo pipefail
readme=$1 exe=$2 scr=$3 msi=$4
source "$(dirname "$0")/../../scripts/test-lib.sh"

# The README as one line, so that a figure may stand across a line break.
text=$(tr -s ' \n' '  ' <"$readme")
# size_within FILE WHERE PATTERN: PATTERN's first group, in KB, is FILE's size within 10 %.
size_within() {
    local file=$1 where=$2 said actual
    said=$(grep -oE -- "$3" <<<"$text" | head -n1 | sed -E "s/$3/\\1/" || true)
    actual=$(stat -c %s "$file")
    if [[ -z $said ]]; then
        check "the README gives the size of ${file##*/} $where" false
        return 0
    fi
    check "${file##*/} is $((actual / 1024)) KB, and the README says about $said KB $where" \
        test $((actual * 10)) -ge $((said * 1024 * 9)) -a $((actual * 10)) -le $((said * 1024 * 11))
}
size_within "$exe" "under Windows" "own DLLs \([^)]*\); it is about ([0-9]+) KB"
size_within "$exe" "in the screensaver's table" "\| size \| about ([0-9]+) KB \| about [0-9]+ KB \|"
size_within "$scr" "in the screensaver's table" "\| size \| about [0-9]+ KB \| about ([0-9]+) KB \|"
size_within "$msi" "under Install on Windows" "-x64\.msi\`, the installer \(about ([0-9]+) KB\)"
finish
