#!/usr/bin/python3
"""Draws a page in a real browser (headless Chromium) at a phone's width and says where
its charts' colours are in the picture. Arguments: the page, the PNG to write, the width
in pixels, then the colours to look for ("#c0392b"). Prints the picture's size, then per
colour the number of its pixels and the box around them (left top right bottom), or
"none". Exits 1 when the browser draws nothing."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib


def browser():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        found = shutil.which(name)
        if found:
            return found
    sys.exit("no chromium on PATH (scripts/install-deps installs it)")


def shoot(page, png, width):
    with tempfile.TemporaryDirectory() as profile:
        command = [browser(), "--headless", "--disable-gpu", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update",
                   "--disable-sync", "--hide-scrollbars", f"--user-data-dir={profile}",
                   f"--window-size={width},1600", f"--screenshot={png}",
                   "file://" + os.path.abspath(page)]
        # Chromium's sandbox does not start as root; users run it with theirs.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            command.insert(1, "--no-sandbox")
        subprocess.run(command, check=True, timeout=120, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)


def pixels(png):
    """The picture's width, height and rows of (r, g, b): 8-bit RGB or RGBA, not interlaced."""
    with open(png, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{png}: not a PNG")
    at, chunks, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f"{png}: a kind of PNG this check does not read")
    size = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * size
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - size] if x >= size else 0
            up = previous[x]
            corner = previous[x - size] if x >= size else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, size)])
        previous = line
    return width, height, rows


def main():
    page, png, width = sys.argv[1], sys.argv[2], int(sys.argv[3])
    colours = [tuple(int(c[i:i + 2], 16) for i in (1, 3, 5)) for c in sys.argv[4:]]
    shoot(page, png, width)
    w, h, rows = pixels(png)
    print(f"picture {w} {h}")
    if all(p == rows[0][0] for row in rows for p in row):
        sys.exit("the browser drew nothing")
    for wanted, name in zip(colours, sys.argv[4:]):
        count, box = 0, [w, h, -1, -1]
        for y, row in enumerate(rows):
            for x, p in enumerate(row):
                if all(abs(p[i] - wanted[i]) <= 8 for i in range(3)):
                    count += 1
                    box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
        print(f"{name} {count} " + (" ".join(map(str, box)) if count else "none"))


main()
