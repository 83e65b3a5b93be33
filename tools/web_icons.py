#!/usr/bin/env python3
"""Draws the web app's icons: a yellow shield with the hero's blue mark on the page's slate.

    tools/web_icons.py OUT_DIR [SIZE ...]     (default sizes: 192 512)

Writes OUT_DIR/icon-SIZE.png for each size. The picture fills the square (the slate to its
edges), with the shield inside the middle 80 %, so the same file serves as a "maskable" icon that
a phone may cut to a circle or a rounded square. Edges are smoothed from each shape's distance to
the pixel's centre; only the standard library is used (PNG by zlib).
"""
import math
import os
import struct
import sys
import zlib

SLATE = (0x1D, 0x23, 0x30)
SHIELD = (0xF2, 0xC2, 0x30)
RIM = (0xC9, 0x96, 0x12)
HERO = (0x3D, 0x7B, 0xE0)


def shield_distance(x, y):
    """Signed distance (in units of the icon's side) to a heater shield: two circles' meet,
    cut flat at the top. Negative inside."""
    r = 0.50
    d_right = math.hypot(x - 0.75, y - 0.30) - r  # the circle whose left edge is the left side
    d_left = math.hypot(x - 0.25, y - 0.30) - r
    d_top = 0.22 - y
    return max(d_right, d_left, d_top)


def colour_at(x, y, pixel):
    def cover(d):  # distance in pixels → coverage of the pixel
        return min(1.0, max(0.0, 0.5 - d / pixel))

    def mix(a, b, t):
        return tuple(p + (q - p) * t for p, q in zip(a, b))

    c = SLATE
    d = shield_distance(x, y)
    c = mix(c, RIM, cover(d))
    c = mix(c, SHIELD, cover(d + 0.025))
    hero = math.hypot(x - 0.5, y - 0.44) - 0.085
    c = mix(c, HERO, cover(hero))
    return tuple(int(round(v)) for v in c)


def png(size):
    pixel = 1.0 / size
    rows = bytearray()
    for j in range(size):
        rows.append(0)  # no filter
        y = (j + 0.5) * pixel
        for i in range(size):
            rows.extend(colour_at((i + 0.5) * pixel, y, pixel))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out = argv[1]
    sizes = [int(s) for s in argv[2:]] or [192, 512]
    os.makedirs(out, exist_ok=True)
    for size in sizes:
        if not 16 <= size <= 1024:
            print(f"web_icons: a size of {size} pixels is outside 16..1024", file=sys.stderr)
            return 2
        with open(os.path.join(out, f"icon-{size}.png"), "wb") as f:
            f.write(png(size))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
