#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows programs end to end: sets up what is missing, cross-builds the `windows` preset
# with MinGW-w64, checks that two more builds in two other folders give the same skeinwell.exe
# and skeinwell.scr, makes its Wine prefix once, and runs its tests under Wine: the core's suite,
# skeinwell.exe and the screensaver skeinwell.scr themselves in Xvfb, and the installer that
# carries both (label wine). Exits non-zero when anything fails.
#   scripts/windows-test.sh
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset windows
cmake --build --preset windows
programs=(build/windows/shell/win32/skeinwell.exe build/windows/shell/win32scr/skeinwell.scr)
for program in "${programs[@]}"; do
    echo "${program##*/}: $(stat -c %s "$program") bytes; it imports" \
        $(x86_64-w64-mingw32-objdump -p "$program" | awk '/DLL Name:/ {print $3}')
done
for msi in build/windows/installer/Skeinwell-*-x64.msi; do
    echo "${msi##*/}: $(stat -c %s "$msi") bytes"
done

# The same sources give the same programs wherever they are built: two more builds, in two
# folders of other names and lengths, give the same skeinwell.exe and skeinwell.scr byte for
# byte.
copies=build/reproducible
rm -rf "$copies"
for copy in "$copies/a" "$copies/another-folder/b"; do
    mkdir -p "$copy"
    tar --exclude=./build --exclude=./.git -cf - . | tar -xf - -C "$copy"
    (cd "$copy" && cmake --preset windows -DSKEINWELL_BUILD_TESTS=OFF >/dev/null &&
        cmake --build --preset windows --target skeinwell skeinwell_scr >/dev/null)
done
for program in "${programs[@]}"; do
    builds=("$program" "$copies/a/$program" "$copies/another-folder/b/$program")
    sha256sum "${builds[@]}"
    if [[ $(sha256sum "${builds[@]}" | cut -d' ' -f1 | sort -u | wc -l) != 1 ]]; then
        echo "FAILED: ${program##*/} differs between builds in three folders" >&2
        exit 1
    fi
    echo "ok: ${program##*/} is the same built in three folders"
done
rm -rf "$copies"

# wineboot is slow: once here, not in the tests.
bash scripts/wine-run.sh build/windows/wineprefix --init
status=0
ctest --preset windows || status=$?
# Nothing of Wine's stays behind.
WINEPREFIX=$(realpath build/windows/wineprefix) wineserver -k 2>/dev/null || true
exit $status
