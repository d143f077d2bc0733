#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows program end to end: sets up what is missing, cross-builds the `windows` preset
# with MinGW-w64, checks that two more builds in two other folders give the same skeinwell.exe,
# makes its Wine prefix once, and runs its tests under Wine: the core's suite and skeinwell.exe
# itself in Xvfb (label wine). Exits non-zero when anything fails.
#   scripts/windows-test.sh
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset windows
cmake --build --preset windows
echo "skeinwell.exe: $(stat -c %s build/windows/shell/win32/skeinwell.exe) bytes; it imports" \
    $(x86_64-w64-mingw32-objdump -p build/windows/shell/win32/skeinwell.exe |
        awk '/DLL Name:/ {print $3}')

# The same sources give the same program wherever they are built: two more builds, in two
# folders of other names and lengths, give the same skeinwell.exe byte for byte.
copies=build/reproducible
rm -rf "$copies"
programs=(build/windows/shell/win32/skeinwell.exe)
for copy in "$copies/a" "$copies/another-folder/b"; do
    mkdir -p "$copy"
    tar --exclude=./build --exclude=./.git -cf - . | tar -xf - -C "$copy"
    (cd "$copy" && cmake --preset windows -DSKEINWELL_BUILD_TESTS=OFF >/dev/null &&
        cmake --build --preset windows --target skeinwell >/dev/null)
    programs+=("$copy/build/windows/shell/win32/skeinwell.exe")
done
sha256sum "${programs[@]}"
if [[ $(sha256sum "${programs[@]}" | cut -d' ' -f1 | sort -u | wc -l) != 1 ]]; then
    echo "FAILED: skeinwell.exe differs between builds in three folders" >&2
    exit 1
fi
echo "ok: skeinwell.exe is the same built in three folders"
rm -rf "$copies"

# wineboot is slow: once here, not in the tests.
bash scripts/wine-run.sh build/windows/wineprefix --init
status=0
ctest --preset windows || status=$?
# Nothing of Wine's stays behind.
WINEPREFIX=$(realpath build/windows/wineprefix) wineserver -k 2>/dev/null || true
exit $status
