#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# skeinwell.scr as a file, next to skeinwell.exe: a Windows GUI program that imports only
# Windows' own DLLs, with the same icon and manifest and its own version information; and the
# rounded sizes of both in the benchmarks' notes, within 10 % of the files'.
#   file-check.sh SKEINWELL.scr SKEINWELL.exe ICON.ico BENCHMARKS.md
set -euo pipefail
scr=$1 exe=$2 icon=$3 notes=$4
source "$(dirname "$0")/../../../scripts/test-lib.sh"

headers=$(x86_64-w64-mingw32-objdump -p "$scr")
imports=$(awk '/DLL Name:/ {print $3}' <<<"$headers" | sort | tr '\n' ' ')
echo "imports: $imports"
check "a Windows GUI program" grep -q "^Subsystem.*(Windows GUI)" <<<"$headers"
check "it imports only Windows' own DLLs" \
    bash -c '! grep -qviE "^(KERNEL32|USER32|GDI32|ADVAPI32|msvcrt)\.dll$" < <(tr " " "\n" <<<"$1" | grep .)' \
    _ "$imports"
# The icon's images are stored as they are in the .ico, in both programs.
check "it carries the program's icon, as skeinwell.exe does" python3 - "$icon" "$scr" "$exe" <<'PY'
import struct, sys
ico = open(sys.argv[1], "rb").read()
count = struct.unpack_from("<H", ico, 4)[0]
images = []
for i in range(count):
    size, offset = struct.unpack_from("<II", ico, 6 + 16 * i + 8)
    images.append(ico[offset:offset + size])
programs = [open(path, "rb").read() for path in sys.argv[2:]]
sys.exit(0 if images and all(image in program for image in images for program in programs) else 1)
PY
manifest() { grep -ao '<assembly.*</assembly>' <(tr -d '\r\n' <"$1"); }
check "it carries the same manifest as skeinwell.exe" \
    test "$(manifest "$scr")" = "$(manifest "$exe")"
check "the manifest asks for per-monitor DPI awareness (PerMonitorV2)" \
    bash -c 'grep -q "<dpiAwareness[^>]*>PerMonitorV2<" <<<"$1"' _ "$(manifest "$scr")"
strings16=$(strings -el "$scr")
check "its version information names skeinwell.scr" grep -qx "skeinwell.scr" <<<"$strings16"
check "and calls it the Skeinwell screensaver" grep -qx "Skeinwell screensaver" <<<"$strings16"
echo "skeinwell.scr: $(stat -c %s "$scr") bytes, skeinwell.exe: $(stat -c %s "$exe") bytes"
# The notes' table row "| size | about N KB | about M KB |": the .exe's, then the .scr's.
row='^\| size \| about ([0-9]+) KB \| about ([0-9]+) KB \|$'
said=$(sed -nE "s/$row/\1 \2/p" "$notes")
declare -A files=([exe]=$exe [scr]=$scr) kbs=([exe]=${said% *} [scr]=${said#* })
for program in exe scr; do
    bytes=$(stat -c %s "${files[$program]}") kb=${kbs[$program]:-0}
    check "${notes##*/} gives skeinwell.$program as about $kb KB; it is $((bytes / 1024)) KB" \
        test $((bytes * 10)) -ge $((kb * 1024 * 9)) -a $((bytes * 10)) -le $((kb * 1024 * 11))
done
finish
