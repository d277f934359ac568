#!/usr/bin/env python3
"""Packs the room level of the test fixtures into the record form fuzz_level reads.

    fuzz/level/make_level_seed.py VORNTOOL OUT

The ".vz" files go in as their plain text (the target compresses them again), and the screen
picture and click map are replaced by small ones, so that the seed stays a few kilobytes.
"""
import os
import struct
import subprocess
import sys
import tempfile

FILES = [
    "Screen.bmp", "Roads.VRD", "Level.x", "zLevel.x", "Cam.vz", "Lights.vz",
    "AAE.grL", "recalage.vni", "passages.vni", "zones&p.gtm", "Click.vz", "Sounds.arL",
    "Grounds.vni", "gLevel.x", "cLevel.x", "AAE/marker.x", "AAE/walk.x",
]


def bmp24(width, height, pixel):
    """A bottom-up 24-bit BMP; pixel(x, y) gives (b, g, r) with y counted from the top."""
    stride = (width * 3 + 3) & ~3
    rows = b""
    for y in reversed(range(height)):
        row = b"".join(bytes(pixel(x, y)) for x in range(width))
        rows += row + b"\0" * (stride - len(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return header + info + rows


def main():
    vorntool, out = sys.argv[1], sys.argv[2]
    room = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "fixtures", "level",
                        "levels", "room")
    parts = {}
    for name in FILES:
        path = os.path.join(room, name)
        if not os.path.isfile(path) or name in ("Screen.bmp", "Click.vz"):
            continue
        if name.endswith(".vz"):
            with tempfile.NamedTemporaryFile() as plain:
                subprocess.run([vorntool, "vz", "unpack", path, plain.name], check=True)
                parts[name] = open(plain.name, "rb").read()
        else:
            parts[name] = open(path, "rb").read()
    parts["Screen.bmp"] = bmp24(32, 24, lambda x, y: (40 + x, 60 + y, 90))
    # White ground on the lower half, the walk colours above it.
    parts["Click.vz"] = bmp24(32, 24, lambda x, y: (255, 255, 255) if y >= 12 else (0, 0, 255))
    record = b""
    for name, data in parts.items():
        record += struct.pack("<BH", FILES.index(name), len(data)) + data
    with open(out, "wb") as f:
        f.write(record)


if __name__ == "__main__":
    main()
