#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows icon's small image is legible: in the built .ico's 16-pixel
image the division sign's two dots stand apart from its bar, a clear pixel
above and below it, and every sign is white on the aqua tile.

    icon_test.py ORVANE_ICO
"""
import struct
import sys
import zlib


def images(ico):
    """Yields (size, rows of (r, g, b, a)) for each image of an .ico file."""
    _, kind, count = struct.unpack_from("<HHH", ico, 0)
    assert kind == 1, "not an icon"
    for i in range(count):
        width, _, _, _, _, _, length, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * i)
        data = ico[offset:offset + length]
        size = width or 256
        yield size, (png_rows(data) if data.startswith(b"\x89PNG") else bmp_rows(data, size))


def bmp_rows(data, size):
    """The pixels of an icon's BMP image (32 bits, or a palette of 1 to 8),
    rows from the top; alpha from the image's own, or from its mask."""
    header_size, _, _, _, bits, _, _, _, _, used = struct.unpack_from("<IiiHHIIiiI", data, 0)
    palette_size = (used or 1 << bits) if bits <= 8 else 0
    palette = [struct.unpack_from("<BBB", data, header_size + 4 * i) for i in range(palette_size)]
    pixels_at = header_size + 4 * palette_size
    stride = (size * bits + 31) // 32 * 4
    mask_at = pixels_at + stride * size
    mask_stride = (size + 31) // 32 * 4
    rows = []
    for y in range(size):
        line = data[pixels_at + y * stride:pixels_at + (y + 1) * stride]
        mask = data[mask_at + y * mask_stride:mask_at + (y + 1) * mask_stride]
        row = []
        for x in range(size):
            if bits == 32:
                b, g, r, a = line[x * 4:x * 4 + 4]
            else:
                index = (line[x * bits // 8] >> (8 - bits - x * bits % 8)) & ((1 << bits) - 1)
                b, g, r = palette[index]
                a = 0 if mask and (mask[x // 8] >> (7 - x % 8)) & 1 else 255
            row.append((r, g, b, a))
        rows.append(row)
    return rows[::-1]


def png_rows(data):
    """The pixels of an 8-bit RGBA PNG without filters, rows from the top."""
    width = struct.unpack_from(">I", data, 16)[0]
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        if kind == b"IDAT":
            idat += data[at + 8:at + 8 + length]
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = 1 + 4 * width
    return [[tuple(raw[y * stride + 1 + 4 * x:y * stride + 5 + 4 * x]) for x in range(width)]
            for y in range(width)]


def white(pixel):
    return all(c >= 200 for c in pixel)


def groups(rows, columns):
    """The runs of rows of the quarter `rows` x `columns` that hold white."""
    marked = [y for y in rows if any(white(line_pixel) for line_pixel in columns(y))]
    runs = []
    for y in marked:
        if runs and runs[-1][-1] == y - 1:
            runs[-1].append(y)
        else:
            runs.append([y])
    return runs


def main():
    with open(sys.argv[1], "rb") as ico_file:
        ico = ico_file.read()
    small = dict(images(ico))
    assert 16 in small, "no 16-pixel image"
    pixels = small[16]
    quarter = range(8, 16)  # the division sign's, bottom right
    runs = groups(quarter, lambda y: [pixels[y][x] for x in quarter])
    widths = [max(sum(white(pixels[y][x]) for x in quarter) for y in run) for run in runs]
    print("the division sign's rows:", runs, "widths:", widths)
    assert len(runs) == 3, "the dots run into the bar"
    assert widths[1] >= 3 and widths[0] < widths[1] and widths[2] < widths[1], \
        "no bar between two dots"
    for name, xs, ys in (("plus", range(0, 8), range(0, 8)), ("minus", range(8, 16), range(0, 8)),
                         ("times", range(0, 8), range(8, 16))):
        assert any(white(pixels[y][x]) for y in ys for x in xs), f"no {name} sign"
    print("icon checks passed")


main()
