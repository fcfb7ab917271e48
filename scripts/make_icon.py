#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the calculator's icon, the console's white on aqua: a rounded aqua
tile with + - x and / (the division sign) in white, one to a quarter, and
writes it as PNG files of 16, 24, 32, 48 and 256 pixels for icotool; and the
setup program's side picture (164 x 314, a BMP as NSIS wants it): the four
signs in white on aqua that darkens towards the foot.

    make_icon.py OUT_DIR

Each pixel is the mean of samples inside it, so edges are smooth at every
size. Only the standard library is used.
"""
import os
import struct
import sys
import zlib

AQUA = (0, 128, 128)
WHITE = (255, 255, 255)
SIZES = (16, 24, 32, 48, 256)


def in_tile(x, y):
    """Says whether (x, y) in the unit square lies in the rounded tile."""
    inset, radius = 0.03, 0.18
    lo, hi = inset + radius, 1 - inset - radius
    nx, ny = min(max(x, lo), hi), min(max(y, lo), hi)
    return (x - nx) ** 2 + (y - ny) ** 2 <= radius * radius and inset <= x <= 1 - inset \
        and inset <= y <= 1 - inset


def in_bar(u, v, half_length, half_width):
    """Says whether (u, v), centred on a symbol, lies in its horizontal bar."""
    return abs(u) <= half_length and abs(v) <= half_width


def in_symbol(x, y):
    """Says whether (x, y) lies on one of the four white signs."""
    quarter = (0 if x < 0.5 else 1) + (0 if y < 0.5 else 2)
    u, v = x - (0.28 if x < 0.5 else 0.72), y - (0.28 if y < 0.5 else 0.72)
    length, width = 0.14, 0.035
    if quarter == 0:  # plus
        return in_bar(u, v, length, width) or in_bar(v, u, length, width)
    if quarter == 1:  # minus
        return in_bar(u, v, length, width)
    if quarter == 2:  # times: the plus turned by 45 degrees
        r, s = (u + v) * 0.7071, (u - v) * 0.7071
        return in_bar(r, s, length, width) or in_bar(s, r, length, width)
    dot = 0.04  # division sign: a bar between two dots
    return in_bar(u, v, length, width) or u * u + (abs(v) - 0.09) ** 2 <= dot * dot


def colour(x, y):
    """Returns the straight RGBA colour at (x, y) of the unit square."""
    if not in_tile(x, y):
        return (0, 0, 0, 0)
    return WHITE + (255,) if in_symbol(x, y) else AQUA + (255,)


def render(size):
    """Returns the rows of RGBA bytes of the icon at `size` pixels."""
    samples = 2 if size > 64 else 6
    rows = []
    for py in range(size):
        row = bytearray([0])  # PNG filter: none
        for px in range(size):
            red = green = blue = alpha = 0
            for sy in range(samples):
                for sx in range(samples):
                    r, g, b, a = colour((px + (sx + 0.5) / samples) / size,
                                        (py + (sy + 0.5) / samples) / size)
                    red, green, blue, alpha = red + r * a, green + g * a, blue + b * a, alpha + a
            if alpha == 0:
                row += bytes(4)
            else:
                row += bytes((red // alpha, green // alpha, blue // alpha,
                              alpha // (samples * samples)))
        rows.append(bytes(row))
    return rows


# The small sizes are drawn for their size, a pixel at a time: at 16 and 24
# pixels the sampled signs blur and the division sign's dots merge into its
# bar. Here each stroke is whole pixels (one at 16, two at 24) and the dots
# stand a clear pixel from the bar. "." is outside the tile, "a" aqua, "w"
# white.
SMALL = {
    16: [
        ".aaaaaaaaaaaaaa.",
        "aaaaaaaaaaaaaaaa",
        "aaaawaaaaaaaaaaa",
        "aaaawaaaaaaaaaaa",
        "aawwwwwaawwwwwaa",
        "aaaawaaaaaaaaaaa",
        "aaaawaaaaaaaaaaa",
        "aaaaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaaa",
        "aawaaawaaaawaaaa",
        "aaawawaaaaaaaaaa",
        "aaaawaaaawwwwwaa",
        "aaawawaaaaaaaaaa",
        "aawaaawaaaawaaaa",
        "aaaaaaaaaaaaaaaa",
        ".aaaaaaaaaaaaaa.",
    ],
    24: [
        "..aaaaaaaaaaaaaaaaaaaa..",
        ".aaaaaaaaaaaaaaaaaaaaaa.",
        "aaaaaaaaaaaaaaaaaaaaaaaa",
        "aaaaawwaaaaaaaaaaaaaaaaa",
        "aaaaawwaaaaaaaaaaaaaaaaa",
        "aaaaawwaaaaaaaaaaaaaaaaa",
        "aawwwwwwwwaaaawwwwwwwwaa",
        "aawwwwwwwwaaaawwwwwwwwaa",
        "aaaaawwaaaaaaaaaaaaaaaaa",
        "aaaaawwaaaaaaaaaaaaaaaaa",
        "aaaaawwaaaaaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaa",
        "aawwaaaawwaaaaaaawwaaaaa",
        "aaawwaawwaaaaaaaawwaaaaa",
        "aaaawwwwaaaaaaaaaaaaaaaa",
        "aaaaawwaaaaaaawwwwwwwwaa",
        "aaaaawwaaaaaaawwwwwwwwaa",
        "aaaawwwwaaaaaaaaaaaaaaaa",
        "aaawwaawwaaaaaaaawwaaaaa",
        "aawwaaaawwaaaaaaawwaaaaa",
        ".aaaaaaaaaaaaaaaaaaaaaa.",
        "..aaaaaaaaaaaaaaaaaaaa..",
    ],
}
PIXELS = {".": (0, 0, 0, 0), "a": AQUA + (255,), "w": WHITE + (255,)}


def drawn(size):
    """Returns the rows of RGBA bytes of a size drawn a pixel at a time."""
    art = SMALL[size]
    assert len(art) == size and all(len(line) == size for line in art)
    return [bytes([0]) + b"".join(bytes(PIXELS[c]) for c in line) for line in art]


def png(size, rows):
    """Returns a PNG file of `size` square pixels, 8-bit RGBA."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + \
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + \
        chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")


def side_picture(width=164, height=314, signs=112, top=48, samples=4):
    """Returns the side picture's pixels, rows from the top, as (r, g, b)."""
    left = (width - signs) // 2
    rows = []
    for py in range(height):
        shade = 1 - 0.35 * py / (height - 1)
        background = tuple(round(c * shade) for c in (0, 150, 150))
        row = []
        for px in range(width):
            white = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px - left + (sx + 0.5) / samples) / signs
                    y = (py - top + (sy + 0.5) / samples) / signs
                    white += 0 <= x < 1 and 0 <= y < 1 and in_symbol(x, y)
            cover = white / (samples * samples)
            row.append(tuple(round(b + (w - b) * cover) for b, w in zip(background, WHITE)))
        rows.append(row)
    return rows


def bmp(rows):
    """Returns a 24-bit BMP of `rows`, which run from the top."""
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) // 4 * 4
    pixels = b"".join(bytes(c for r, g, b in row for c in (b, g, r)).ljust(stride, b"\0")
                      for row in reversed(rows))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for size in SIZES:
        with open(os.path.join(out, "orvane-%d.png" % size), "wb") as f:
            f.write(png(size, drawn(size) if size in SMALL else render(size)))
    with open(os.path.join(out, "orvane-side.bmp"), "wb") as f:
        f.write(bmp(side_picture()))


if __name__ == "__main__":
    main()
