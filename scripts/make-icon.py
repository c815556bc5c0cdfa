#!/usr/bin/env python3
"""Draws the program's 32 x 32 icon and writes it as a one-image .ico file.

The picture: three glyph-like shapes of different sizes and colours standing on a shared
baseline, on a dark rounded tile. Every pixel is supersampled so the edges stay smooth at 32 px.
packaging/org.glyphstrip.glyphstrip.svg draws the same shapes for the desktop's icon theme: change both together.
The image is stored in the classic DIB form: a 40-byte BITMAPINFOHEADER whose height counts the
colour rows and the mask rows, 32-bit BGRA rows bottom-up, then a 1-bit AND mask.

Usage: scripts/make-icon.py [OUTPUT]   (default: app/MainIcon.ico next to this script's folder)
"""

import math
import struct
import sys
from pathlib import Path

SIZE = 32
SAMPLES = 8  # per axis, per pixel

TILE_TOP = (0x34, 0x39, 0x5C)
TILE_BOTTOM = (0x1C, 0x1F, 0x33)
TILE_EDGE = (0x52, 0x58, 0x85)
CORAL = (0xFF, 0x6B, 0x6B)
AMBER = (0xFF, 0xC8, 0x4A)
TEAL = (0x3F, 0xD6, 0xB2)
BASELINE = (0xC8, 0xCE, 0xF0)


def rounded_rect_distance(x, y, left, top, right, bottom, radius):
    """Signed distance to a rounded rectangle: negative inside."""
    cx, cy = (left + right) / 2, (top + bottom) / 2
    hx, hy = (right - left) / 2 - radius, (bottom - top) / 2 - radius
    qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


def in_ring(x, y):
    r = math.hypot(x - 8.0, y - 20.2)
    return 1.9 <= r <= 4.1


def in_stem(x, y):
    """A tall glyph with one upright and two cross bars."""
    upright = 14.7 <= x <= 17.3 and 6.4 <= y <= 24.3
    top_bar = 12.2 <= x <= 19.8 and 6.4 <= y <= 8.8
    middle_bar = 10.8 <= x <= 21.2 and 13.4 <= y <= 15.8
    return upright or top_bar or middle_bar


def in_chevron(x, y):
    left = segment_distance(x, y, 21.6, 23.2, 24.8, 13.2)
    right = segment_distance(x, y, 24.8, 13.2, 28.0, 23.2)
    return min(left, right) <= 1.35


def in_baseline(x, y):
    return 4.0 <= x <= 28.0 and 25.4 <= y <= 26.4


def sample(x, y):
    """The colour and alpha at one point of the 32 x 32 canvas."""
    edge = rounded_rect_distance(x, y, 1.0, 1.0, 31.0, 31.0, 7.0)
    if edge > 0:
        return (0, 0, 0, 0.0)
    if in_ring(x, y):
        return (*CORAL, 1.0)
    if in_stem(x, y):
        return (*AMBER, 1.0)
    if in_chevron(x, y):
        return (*TEAL, 1.0)
    if in_baseline(x, y):
        return (*BASELINE, 1.0)
    if edge > -1.0:
        return (*TILE_EDGE, 1.0)
    t = (y - 1.0) / 30.0
    return (*(round(a + (b - a) * t) for a, b in zip(TILE_TOP, TILE_BOTTOM)), 1.0)


def pixel(px, py):
    """One pixel as (r, g, b, a), averaging the samples with premultiplied alpha."""
    r = g = b = a = 0.0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            cr, cg, cb, ca = sample(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
            r, g, b, a = r + cr * ca, g + cg * ca, b + cb * ca, a + ca
    if a == 0:
        return (0, 0, 0, 0)
    n = SAMPLES * SAMPLES
    return (round(r / a), round(g / a), round(b / a), round(255 * a / n))


def dib(pixels):
    """The image in the classic icon DIB form, from top-down rows of (r, g, b, a)."""
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 32, 0, SIZE * SIZE * 4 + 128,
                         0, 0, 0, 0)
    colour = bytearray()
    mask = bytearray()
    for row in reversed(pixels):
        bits = 0
        for x, (r, g, b, a) in enumerate(row):
            colour += bytes((b, g, r, a))
            if a < 128:  # old renderers that ignore alpha see these as transparent
                bits |= 1 << (31 - x)
        mask += struct.pack(">I", bits)
    return header + bytes(colour) + bytes(mask)


def ico(image):
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


def main():
    default = Path(__file__).resolve().parent.parent / "app" / "MainIcon.ico"
    output = Path(sys.argv[1]) if len(sys.argv) > 1 else default
    pixels = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    image = dib(pixels)
    assert len(image) == 4264
    output.write_bytes(ico(image))


if __name__ == "__main__":
    main()
