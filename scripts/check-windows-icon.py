#!/usr/bin/env python3
"""Checks that the Windows programs' icon file is the window's own icon.

    check-windows-icon.py MAKE_ICONS ICO SIZE...

Draws the icon afresh with MAKE_ICONS --ico at the given sizes and compares it
with ICO (resources/tavrel-interface.ico, which the Windows build compiles in):
the same sizes, 32-bit bitmaps with their masks, and the same pixels (within
a small step, as antialiasing may round differently on another processor).
Run with --write to draw ICO anew after the icon's drawing changed.
"""
import os
import struct
import subprocess
import sys
import tempfile

TOLERANCE = 3  # per channel


def entries(data, name):
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if reserved != 0 or kind != 1 or count == 0:
        sys.exit(f"{name}: not an icon file")
    result = {}
    for i in range(count):
        w, h, _, _, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        side = w or 256
        if h != w or planes != 1 or bits != 32:
            sys.exit(f"{name}: entry {i} is not a square 32-bit picture")
        header = struct.unpack_from("<IiiHH", data, offset)
        if header != (40, side, 2 * side, 1, 32):
            sys.exit(f"{name}: the {side}x{side} picture is not a 32-bit bitmap")
        mask_row = (side + 31) // 32 * 4
        if size != 40 + side * side * 4 + mask_row * side or offset + size > len(data):
            sys.exit(f"{name}: the {side}x{side} picture has the wrong length")
        result[side] = data[offset + 40 : offset + size]
    return result


def main():
    args = sys.argv[1:]
    write = args[:1] == ["--write"]
    if write:
        args = args[1:]
    if len(args) < 3:
        sys.exit(__doc__)
    make_icons, ico, sizes = args[0], args[1], args[2:]
    if write:
        subprocess.run([make_icons, "--ico", ico, *sizes], check=True)
        return
    with tempfile.TemporaryDirectory() as tmp:
        fresh_path = os.path.join(tmp, "fresh.ico")
        subprocess.run([make_icons, "--ico", fresh_path, *sizes], check=True)
        with open(fresh_path, "rb") as f:
            fresh = entries(f.read(), "the fresh icon")
    with open(ico, "rb") as f:
        kept = entries(f.read(), ico)
    if sorted(kept) != sorted(int(s) for s in sizes):
        sys.exit(f"{ico} holds the sizes {sorted(kept)}, not {sizes}: draw it anew (--write)")
    for side, pixels in kept.items():
        colours = side * side * 4  # the mask follows, drawn from the alpha
        worst = max(abs(a - b) for a, b in zip(pixels[:colours], fresh[side][:colours]))
        if worst > TOLERANCE:
            sys.exit(f"{ico}: the {side}x{side} picture differs from the window's icon "
                     f"(by {worst}): draw it anew (--write)")
    print(f"{ico}: the window's icon at {', '.join(sizes)} pixels")


if __name__ == "__main__":
    main()
