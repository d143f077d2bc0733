# SPDX-License-Identifier: MIT
# Gives a package that wixl made the package code and times it is told, in place of the random
# code and the clock's time wixl writes into its summary information, so that the same sources
# make the same file.
#   stamp-package.py PACKAGE.msi PACKAGE_CODE UNIX_TIME
import struct
import sys
import uuid

import olefile

STREAM = "\x05SummaryInformation"
VT_LPSTR, VT_FILETIME = 30, 64
PID_REVNUMBER, PID_CREATE_DTM, PID_LASTSAVE_DTM = 9, 12, 13
# FILETIME counts 100 ns from 1601; Unix time seconds from 1970.
FILETIME_OF_1970 = 11644473600 * 10_000_000


def stamped(stream, code, seconds):
    """The summary information `stream` with its revision number (the package code) and its
    two times replaced; each keeps its size, so the stream does too."""
    data = bytearray(stream)
    (section,) = struct.unpack_from("<I", data, 44)  # the first property set's offset
    _, count = struct.unpack_from("<II", data, section)
    filetime = struct.pack("<Q", FILETIME_OF_1970 + seconds * 10_000_000)
    values = {
        PID_REVNUMBER: (VT_LPSTR, ("{%s}" % str(uuid.UUID(code)).upper()).encode() + b"\0"),
        PID_CREATE_DTM: (VT_FILETIME, filetime),
        PID_LASTSAVE_DTM: (VT_FILETIME, filetime),
    }
    found = set()
    for i in range(count):
        pid, offset = struct.unpack_from("<II", data, section + 8 + 8 * i)
        if pid not in values:
            continue
        at = section + offset
        kind, value = values[pid]
        (stored,) = struct.unpack_from("<I", data, at)
        if stored != kind:
            sys.exit("stamp-package: the summary's property %d has type %d" % (pid, stored))
        at += 4
        if kind == VT_LPSTR:
            (size,) = struct.unpack_from("<I", data, at)
            if size != len(value):
                sys.exit("stamp-package: the package code has room for %d bytes, not %d"
                         % (size, len(value)))
            at += 4
        data[at:at + len(value)] = value
        found.add(pid)
    if found != set(values):
        sys.exit("stamp-package: the summary information lacks the package code or its times")
    return bytes(data)


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: stamp-package.py PACKAGE.msi PACKAGE_CODE UNIX_TIME")
    path, code, seconds = sys.argv[1], sys.argv[2], int(sys.argv[3])
    package = olefile.OleFileIO(path, write_mode=True)
    try:
        package.write_stream(STREAM, stamped(package.openstream(STREAM).read(), code, seconds))
    finally:
        package.close()


if __name__ == "__main__":
    main()
