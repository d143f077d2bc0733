#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The version is said once, in CMake; the package's changelog and the AppStream release must
# follow it: the newest changelog entry carries that version, and its date is the release's.
#   check-version.sh VERSION CHANGELOG METAINFO
set -euo pipefail
version=$1 changelog=$2 metainfo=$3
status=0

# "skeinwell (1.0.0) unstable; urgency=medium" on the first line, " -- Name <mail>  date" below.
entry_version=$(sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p' "$changelog")
entry_date=$(sed -n '/^ -- /{s/^ -- .*>  //p;q}' "$changelog")
entry_day=$(date -u -d "$entry_date" +%F)
release=$(grep -m1 -o '<release [^>]*>' "$metainfo")
release_version=$(sed -n 's/.* version="\([^"]*\)".*/\1/p' <<<"$release")
release_day=$(sed -n 's/.* date="\([^"]*\)".*/\1/p' <<<"$release")

if [[ "$entry_version" != "$version" ]]; then
    echo "FAILED: debian/changelog's newest entry is $entry_version, the project is $version"
    status=1
fi
if [[ "$release_version" != "$version" ]]; then
    echo "FAILED: the AppStream metadata's newest release is $release_version, not $version"
    status=1
fi
if [[ "$release_day" != "$entry_day" ]]; then
    echo "FAILED: the AppStream release is dated $release_day, debian/changelog $entry_day"
    status=1
fi
((status == 0)) && echo "ok: version $version, released $entry_day, in CMake, changelog and AppStream"
exit $status
