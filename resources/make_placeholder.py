#!/usr/bin/env python3
"""Draws the picture dialog's placeholder: 320 x 240, 24 bits a pixel.

Colour bars over the top two thirds, then ramps of grey, red, green and blue
from dark (left) to full (right), with a one-pixel white frame, so a picture
sent to the module shows at a glance whether colours, order and edges arrive
right. Run it from this folder to rewrite placeholder.bmp.
"""
import struct

W, H = 320, 240
BARS = [(255, 255, 255), (255, 255, 0), (0, 255, 255), (0, 255, 0),
        (255, 0, 255), (255, 0, 0), (0, 0, 255), (0, 0, 0)]
RAMPS = [(1, 1, 1), (1, 0, 0), (0, 1, 0), (0, 0, 1)]


def pixel(x, y):
    if x in (0, W - 1) or y in (0, H - 1):
        return (255, 255, 255)
    if y < 160:
        return BARS[x * len(BARS) // W]
    level = x * 255 // (W - 1)
    r, g, b = RAMPS[(y - 160) * len(RAMPS) // (H - 160)]
    return (r * level, g * level, b * level)


def main():
    stride = (W * 3 + 3) & ~3
    rows = []
    for y in range(H - 1, -1, -1):  # bottom row first
        row = bytearray()
        for x in range(W):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += bytes(stride - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open("placeholder.bmp", "wb") as f:
        f.write(header + info + data)


if __name__ == "__main__":
    main()
