#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows programs end to end: sets up what is missing, cross-builds the `windows` preset
# with MinGW-w64, makes its Wine prefix once, and runs its tests under Wine: the core's suite,
# skeinwell.exe and the screensaver skeinwell.scr themselves in Xvfb, and the installer that
# carries both (label wine). Exits non-zero when anything fails.
#   scripts/windows-test.sh
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset windows
cmake --build --preset windows
for program in build/windows/shell/win32/skeinwell.exe \
    build/windows/shell/win32scr/skeinwell.scr; do
    echo "${program##*/}: $(stat -c %s "$program") bytes; it imports" \
        $(x86_64-w64-mingw32-objdump -p "$program" | awk '/DLL Name:/ {print $3}')
done
for msi in build/windows/installer/Skeinwell-*-x64.msi; do
    echo "${msi##*/}: $(stat -c %s "$msi") bytes"
done
# wineboot is slow: once here, not in the tests.
bash scripts/wine-run.sh build/windows/wineprefix --init
status=0
ctest --preset windows || status=$?
# Nothing of Wine's stays behind.
WINEPREFIX=$(realpath build/windows/wineprefix) wineserver -k 2>/dev/null || true
exit $status
