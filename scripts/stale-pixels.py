#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Compares two captures of a drawing area taken a second apart, and finds what stayed stale.

A trail pixel of the first (neither black nor a full line colour) has faded further by the
second, or been drawn again. A line can pass the same pixel again at the same fade level, so a
few stay as they were: on the animation's own frames, 20 apart, up to 0.5 % of the trail
pixels; captures a second apart are 19 to 21 frames apart, and leave a little more, so up to 1
% is allowed once the trails cover 5 % of the area (or 20000 pixels of a large one). They lie
scattered, or along a row where a line sweeping slowly across rows left each row one level,
sometimes for dozens of pixels, but never over a patch: a part of the picture that was not put
on screen again leaves every trail pixel of it as it was, row after row. So the captures are
cut into 8 x 8 cells, and a cell that holds at least 16 trail pixels, all of them unchanged, is
stale.

    stale-pixels.py FIRST SECOND [GEOMETRY]

GEOMETRY (WxH+X+Y) crops both first. Reads the captures through ImageMagick's convert, and the
lines' colours (one RRGGBB a line) from the file the build writes, named by
SKEINWELL_LINE_COLOURS. Prints one line of figures; the status is 0 when nothing is stale, 1
when something is, 2 when the captures cannot be compared.
"""
import os
import subprocess
import sys
from array import array

MOST_UNCHANGED_SHARE = 0.01
CELL = 8
LEAST_TRAIL_IN_STALE_CELL = 16
# Below this share of trail pixels there is too little on screen to judge; on a large screen,
# this many are enough whatever their share.
LEAST_TRAIL_SHARE = 0.05
ENOUGH_TRAIL_PIXELS = 20000

# Pixels as read below: the bytes red, green, blue, 255 as one little-endian word.
OPAQUE = 0xFF000000
BLACK = OPAQUE


def full_line_colours():
    """The lines' colours, as pixels read below."""
    with open(os.environ["SKEINWELL_LINE_COLOURS"], encoding="ascii") as lines:
        rgbs = [int(line, 16) for line in lines.read().split()]
    return {OPAQUE | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | rgb >> 16 for rgb in rgbs}


def read(path, geometry):
    """The capture's width, height and pixels (one word each, row by row)."""
    command = ["convert", path]
    if geometry:
        command += ["-crop", geometry, "+repage"]
    command += ["-alpha", "opaque", "-depth", "8", "pam:-"]
    data = subprocess.run(command, check=True, capture_output=True).stdout
    end = data.index(b"ENDHDR\n") + len(b"ENDHDR\n")
    header = dict(
        line.split(" ", 1) for line in data[:end].decode("ascii").splitlines()[1:-1] if " " in line
    )
    width, height = int(header["WIDTH"]), int(header["HEIGHT"])
    if header["DEPTH"] != "4" or header["MAXVAL"] != "255":
        raise ValueError(f"{path}: not 8-bit RGBA as asked")
    pixels = array("I")
    pixels.frombytes(data[end : end + width * height * 4])
    if sys.byteorder != "little":
        pixels.byteswap()
    return width, height, pixels


def compare(width, height, first, second, line_colours):
    """Prints the figures; true when nothing is stale."""
    skip = line_colours | {BLACK}
    columns = (width + CELL - 1) // CELL
    cell_rows = (height + CELL - 1) // CELL
    # Per cell: its trail pixels, and how many of them are unchanged.
    cell_trail = [0] * (columns * cell_rows)
    cell_unchanged = [0] * (columns * cell_rows)
    longest = 0
    longest_at = (0, 0)
    for y in range(height):
        run = 0
        row = y * width
        cells = (y // CELL) * columns
        for x in range(width):
            pixel = first[row + x]
            if pixel in skip:
                run = 0
                continue
            cell = cells + x // CELL
            cell_trail[cell] += 1
            if pixel != second[row + x]:
                run = 0
                continue
            cell_unchanged[cell] += 1
            run += 1
            if run > longest:
                longest, longest_at = run, (x - run + 1, y)

    trail, unchanged = sum(cell_trail), sum(cell_unchanged)
    stale = [
        cell
        for cell, count in enumerate(cell_trail)
        if count >= LEAST_TRAIL_IN_STALE_CELL and cell_unchanged[cell] == count
    ]
    share = unchanged / trail if trail else 0.0
    figures = (
        f"{unchanged} of {trail} trail pixels unchanged ({100 * share:.2f} %, at most"
        f" {100 * MOST_UNCHANGED_SHARE:.1f} %), the longest run {longest} along a row"
        + (f" from ({longest_at[0]}, {longest_at[1]})" if longest else "")
        + f", {len(stale)} stale {CELL} x {CELL} cells"
    )
    if stale:
        x, y = stale[0] % columns * CELL, stale[0] // columns * CELL
        figures += f", the first at ({x}, {y})"
    if trail < min(LEAST_TRAIL_SHARE * width * height, ENOUGH_TRAIL_PIXELS):
        print(f"{figures}: too few trail pixels to judge")
        return False
    print(figures)
    return share <= MOST_UNCHANGED_SHARE and not stale


def main(argv):
    if len(argv) not in (3, 4):
        print("usage: stale-pixels.py FIRST SECOND [GEOMETRY]", file=sys.stderr)
        return 2
    geometry = argv[3] if len(argv) == 4 else ""
    try:
        line_colours = full_line_colours()
    except (OSError, KeyError, ValueError) as problem:
        print(f"no line colours in SKEINWELL_LINE_COLOURS: {problem}")
        return 2
    try:
        width, height, first = read(argv[1], geometry)
        second_width, second_height, second = read(argv[2], geometry)
    except (OSError, subprocess.CalledProcessError, ValueError, KeyError) as problem:
        print(f"the captures cannot be read: {problem}")
        return 2
    if (second_width, second_height) != (width, height):
        print(f"the captures differ in size: {width}x{height} and {second_width}x{second_height}")
        return 2
    return 0 if compare(width, height, first, second, line_colours) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
