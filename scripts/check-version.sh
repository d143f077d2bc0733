#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The version is said once, in CMake; the package's changelog and the AppStream release must
# follow it: the newest changelog entry carries that version, and its date is the release's.
#   check-version.sh VERSION CHANGELOG METAINFO
set -euo pipefail
source "$(dirname "$0")/test-lib.sh"
version=$1 changelog=$2 metainfo=$3

# "skeinwell (1.0.0) unstable; urgency=medium" on the first line, " -- Name <mail>  date" below.
entry_version=$(sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p' "$changelog")
entry_date=$(sed -n '/^ -- /{s/^ -- .*>  //p;q}' "$changelog")
entry_day=$(date -u -d "$entry_date" +%F)
release=$(grep -m1 -o '<release [^>]*>' "$metainfo")
release_version=$(sed -n 's/.* version="\([^"]*\)".*/\1/p' <<<"$release")
release_day=$(sed -n 's/.* date="\([^"]*\)".*/\1/p' <<<"$release")

check "debian/changelog's newest entry is the project's version $version (it is $entry_version)" \
    test "$entry_version" = "$version"
check "the AppStream metadata's newest release is $version (it is $release_version)" \
    test "$release_version" = "$version"
check "the AppStream release is dated as that entry, $entry_day (it is $release_day)" \
    test "$release_day" = "$entry_day"
finish
