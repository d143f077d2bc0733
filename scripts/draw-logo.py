#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws Skeinwell's logo: three strands, lime, purple and yellow, braided across a dark tile,
each with fading echoes of its earlier places, on a one-colour background that the window
treats as transparent.

Writes the 112 x 117 24-bit picture the window shows, as PNG (the Qt program) and as BMP (the
Win32 program's resource), a 128 x 128 RGBA icon for Linux desktops and a Windows icon file
holding the same icon at 16 to 128 pixels and, drawn again at twice the size, at 256, and the
same drawing as SVG on the icon's 128 x 128 square, which the page shows on screens with more
than one pixel to the logo's pixel. Standard library only; run it again after changing the
drawing and commit all five files.
"""
import math
import struct
import sys
import zlib
from pathlib import Path

WIDTH, HEIGHT = 112, 117
KEY = (255, 0, 255)  # the background; never used inside the emblem
TILE = (12, 12, 20)
TILE_EDGE = (70, 70, 96)
TILE_BOX = (6, 8, 105, 110)  # left, top, right, bottom (inclusive)
TILE_RADIUS = 16
TILE_EDGE_WIDTH = 2  # in the logo's pixels, at any scale
SPAN = (14, 98)  # the strands' first and last x
STRANDS = [(0, 255, 0), (128, 0, 128), (255, 255, 0)]  # drawn in this order, yellow on top
SAMPLES = 4  # per axis, for smooth strands inside the tile


def inside_tile(x, y):
    left, top, right, bottom = TILE_BOX
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + TILE_RADIUS), right - TILE_RADIUS)
    cy = min(max(y, top + TILE_RADIUS), bottom - TILE_RADIUS)
    return (x - cx) ** 2 + (y - cy) ** 2 <= TILE_RADIUS ** 2


def strand(k, lag):
    """Centre line y(x) and slope of strand k, `lag` steps back along its trail."""
    phase = 2 * math.pi * k / 3 - 0.35 * lag
    amplitude = 27 - 2 * lag
    centre = 59

    def y(x):
        return centre + amplitude * math.sin(2 * math.pi * (x - 14) / 84 + phase)

    def slope(x):
        return amplitude * 2 * math.pi / 84 * math.cos(2 * math.pi * (x - 14) / 84 + phase)

    return y, slope


def coverage(px, py, y, slope, half_width, scale):
    """Share of the pixel within half_width of the curve, by supersampling; the pixel is
    1 / scale of the logo's pixels a side."""
    hits = 0
    for i in range(SAMPLES):
        for j in range(SAMPLES):
            sx = (px + (i + 0.5) / SAMPLES) / scale
            sy = (py + (j + 0.5) / SAMPLES) / scale
            if not SPAN[0] <= sx <= SPAN[1]:
                continue
            distance = abs(sy - y(sx)) / math.sqrt(1 + slope(sx) ** 2)
            hits += distance <= half_width
    return hits / SAMPLES ** 2


def blend(under, over, alpha):
    return tuple(round(u + (o - u) * alpha) for u, o in zip(under, over))


def layers():
    """The strands as they are drawn, first to last: (centre line, colour, width)."""
    drawn = []
    for lag in (3, 2, 1):  # echoes first, each fainter the older it is
        for k, colour in enumerate(STRANDS):
            shade = 0.78 ** (2 * lag)
            drawn.append((strand(k, lag), tuple(round(c * shade) for c in colour), 2.2))
    for k, colour in enumerate(STRANDS):
        drawn.append((strand(k, 0), colour, 3.0))
    return drawn


def draw(scale=1):
    """The logo, `scale` pixels a side for each of its pixels: drawn afresh at that size, not
    enlarged."""
    pixels = [[KEY] * (WIDTH * scale) for _ in range(HEIGHT * scale)]
    strands = layers()
    for py in range(HEIGHT * scale):
        for px in range(WIDTH * scale):
            # The pixel's centre in the logo's pixels.
            x, y0 = (px + 0.5) / scale, (py + 0.5) / scale
            if not inside_tile(x, y0):
                continue
            e = TILE_EDGE_WIDTH
            edge = not inside_tile(x - e, y0) or not inside_tile(x + e, y0) \
                or not inside_tile(x, y0 - e) or not inside_tile(x, y0 + e)
            colour = TILE_EDGE if edge else TILE
            if not edge:
                for (y, slope), strand_colour, width in strands:
                    a = coverage(px, py, y, slope, width / 2, scale)
                    if a:
                        colour = blend(colour, strand_colour, a)
            pixels[py][px] = colour
    return pixels


def png_bytes(width, height, rows, channels):
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in rows)
    colour_type = {3: 2, 4: 6}[channels]

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + \
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + \
        chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def png(path, width, height, rows, channels):
    Path(path).write_bytes(png_bytes(width, height, rows, channels))


def bmp(path, width, height, rows):
    """A 24-bit Windows bitmap: rows bottom to top, pixels blue, green, red, rows padded to 4."""
    padding = b"\0" * (-3 * width % 4)
    bits = b"".join(bytes(v for r, g, b in row for v in (b, g, r)) + padding for row in reversed(rows))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(bits), 3780, 3780, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(bits), 0, 0, 14 + len(info))
    Path(path).write_bytes(header + info + bits)


def shrink(rgba, size, to):
    """Box-filters a square RGBA picture down to `to` pixels a side, weighting by alpha."""
    out = []
    for ty in range(to):
        y0, y1 = ty * size / to, (ty + 1) * size / to
        row = []
        for tx in range(to):
            x0, x1 = tx * size / to, (tx + 1) * size / to
            total = [0.0] * 4
            for sy in range(int(y0), math.ceil(y1)):
                wy = min(y1, sy + 1) - max(y0, sy)
                for sx in range(int(x0), math.ceil(x1)):
                    w = wy * (min(x1, sx + 1) - max(x0, sx))
                    r, g, b, a = rgba[sy][sx]
                    total[0] += r * a * w
                    total[1] += g * a * w
                    total[2] += b * a * w
                    total[3] += a * w
            area = (x1 - x0) * (y1 - y0)
            alpha = total[3] / area
            if total[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(c / total[3]) for c in total[:3]) + (round(alpha),))
        out.append(row)
    return out


def ico(path, rgba, size, sizes, large):
    """A Windows icon file: each size below 64 as a 32-bit bitmap with its alpha and an AND
    mask, the larger ones as PNG (which Windows reads in icons since Vista), to keep it small.
    The `sizes` are `rgba` (`size` a side) or shrunk from it; `large`, a picture of its own,
    comes last."""
    images = []
    for to in sizes + (len(large),):
        rows = large if to == len(large) else rgba if to == size else shrink(rgba, size, to)
        if to >= 64:
            images.append((to, png_bytes(to, to, rows, 4)))
            continue
        xor = b"".join(bytes(v for r, g, b, a in row for v in (b, g, r, a)) for row in reversed(rows))
        mask_stride = (to + 31) // 32 * 4
        mask = b""
        for row in reversed(rows):
            bits = bytearray(mask_stride)
            for x, (_, _, _, a) in enumerate(row):
                if a == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bytes(bits)
        info = struct.pack("<IiiHHIIiiII", 40, to, 2 * to, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        images.append((to, info + xor + mask))
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries, data = b"", b""
    for to, image in images:
        entries += struct.pack("<BBBBHHII", to % 256, to % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
        data += image
    Path(path).write_bytes(directory + entries + data)


def icon_of(pixels, size):
    """The picture centred on a square `size` a side, the background see-through."""
    icon = [[(0, 0, 0, 0)] * size for _ in range(size)]
    dx, dy = (size - len(pixels[0])) // 2, (size - len(pixels)) // 2
    for y, row in enumerate(pixels):
        for x, pixel in enumerate(row):
            if pixel != KEY:
                icon[y + dy][x + dx] = pixel + (255,)
    return icon


def svg(size):
    """The drawing as vectors, centred on a square `size` a side as the icon is: the tile, its
    edge and the strands, each a curve of cubic pieces through points of the strand's centre
    line with its slope there, clipped to the tile's inside and to the strands' span."""
    left, top, right, bottom = TILE_BOX
    # A pixel belongs to the tile when its centre does, so the tile reaches to right + 1.
    width, height = right + 1 - left, bottom + 1 - top
    e = TILE_EDGE_WIDTH
    inside = (f"x='{left + e}' y='{top + e}' width='{width - 2 * e}' height='{height - 2 * e}' "
              f"rx='{TILE_RADIUS - e}'")
    first, last = SPAN
    dx, dy = (size - WIDTH) // 2, (size - HEIGHT) // 2

    def hex_colour(colour):
        return "#%02x%02x%02x" % colour

    def number(value):
        return ("%.2f" % value).rstrip("0").rstrip(".")

    paths = []
    step = 10.5  # a quarter of the strands' half wave: within 0.03 pixels of the curve
    for (y, slope), colour, stroke in layers():
        xs = [first + step * i for i in range(-1, round((last - first) / step) + 2)]
        path = "M%s,%s" % (number(xs[0]), number(y(xs[0])))
        for a, b in zip(xs, xs[1:]):
            third = (b - a) / 3
            path += "C%s,%s,%s,%s,%s,%s" % (
                number(a + third), number(y(a) + slope(a) * third),
                number(b - third), number(y(b) - slope(b) * third), number(b), number(y(b)))
        paths.append(f"<path d='{path}' stroke='{hex_colour(colour)}' stroke-width='{stroke}'/>")
    return (
        f"<svg xmlns='http://www.w3.org/2000/svg' width='{size}' height='{size}' "
        f"viewBox='{-dx} {-dy} {size} {size}'>"
        f"<defs><clipPath id='i'><rect {inside}/></clipPath></defs>"
        f"<rect x='{left}' y='{top}' width='{width}' height='{height}' rx='{TILE_RADIUS}' "
        f"fill='{hex_colour(TILE_EDGE)}'/>"
        f"<rect {inside} fill='{hex_colour(TILE)}'/>"
        f"<g clip-path='url(#i)'><svg x='{first}' y='0' width='{last - first}' height='{HEIGHT}' "
        f"viewBox='{first} 0 {last - first} {HEIGHT}' overflow='hidden'>"
        f"<g fill='none'>{''.join(paths)}</g></svg></g></svg>\n")


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent.parent / "shell/common/resources")
    pixels = draw()
    png(out / "Logo.png", WIDTH, HEIGHT, pixels, 3)
    bmp(out / "Logo.bmp", WIDTH, HEIGHT, pixels)
    icon = icon_of(pixels, 128)
    png(out / "Icon.png", 128, 128, icon, 4)
    # Large-icon views on high-DPI screens ask for 256: the logo drawn at twice its size.
    ico(out / "Icon.ico", icon, 128, (16, 20, 24, 32, 40, 48, 64, 128), icon_of(draw(2), 256))
    (out / "Icon.svg").write_text(svg(128), encoding="ascii")


if __name__ == "__main__":
    main()
