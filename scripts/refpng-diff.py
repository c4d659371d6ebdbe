#!/usr/bin/env python3
"""Prints how far each page rendered by `quorvel --render` is from the reference rendering in
the fixtures' refpng/ folder (made by another program; a measure of fidelity, not a target).
For each reference PNG the matching document's page 1 is rendered at the reference's long side;
the line gives the sizes, the mean absolute difference per channel (0..255, over RGB composited
on white) and the share of pixels differing by more than 32 in some channel.

Usage: refpng-diff.py [build/quorvel] [fixtures/idml folder]"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def read_png(path):
    """Width, height and rows of (r, g, b) on white from an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat, width, height, depth, ctype = 8, b"", 0, 0, 0, 0
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = {2: 3, 6: 4}.get(ctype)
    if depth != 8 or channels is None:
        raise ValueError(path + ": only 8-bit RGB and RGBA are compared")
    raw = zlib.decompress(idat)
    stride = width * channels
    prev = bytearray(stride)
    rows = []
    at = 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        if channels == 4:
            out = bytearray(width * 3)
            for x in range(width):
                r, g, bl, al = line[4 * x:4 * x + 4]
                out[3 * x] = (r * al + 255 * (255 - al) + 127) // 255
                out[3 * x + 1] = (g * al + 255 * (255 - al) + 127) // 255
                out[3 * x + 2] = (bl * al + 255 * (255 - al) + 127) // 255
            rows.append(out)
        else:
            rows.append(line)
    return width, height, rows


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    quorvel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "quorvel")
    fixtures = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "..", "shared", "fixtures", "idml")
    refs = os.path.join(fixtures, "refpng")
    if not os.path.isdir(refs):
        print(f"no reference renderings at {refs}")
        return 0
    with tempfile.TemporaryDirectory() as tmp:
        for name in sorted(os.listdir(refs)):
            if not name.endswith(".png"):
                continue
            doc = os.path.join(fixtures, name[:-4] + ".idml")
            rw, rh, ref = read_png(os.path.join(refs, name))
            out = os.path.join(tmp, "page.png")
            run = subprocess.run([quorvel, "--render", doc, "--page", "1", "--size", str(max(rw, rh)),
                                  "--out", out], capture_output=True, text=True)
            if run.returncode != 0:
                print(f"{name[:-4]}: render failed ({run.returncode}): {run.stderr.strip()}")
                continue
            w, h, ours = read_png(out)
            if (w, h) != (rw, rh):
                print(f"{name[:-4]}: {w}x{h} against the reference's {rw}x{rh}; not compared")
                continue
            total = 0
            far = 0
            for a, b in zip(ours, ref):
                for x in range(w):
                    d = [abs(a[3 * x + k] - b[3 * x + k]) for k in range(3)]
                    total += sum(d)
                    far += max(d) > 32
            print(f"{name[:-4]}: {w}x{h} mean {total / (3 * w * h):.2f} per channel, "
                  f"{100 * far / (w * h):.1f}% of pixels off by more than 32")
    return 0


if __name__ == "__main__":
    sys.exit(main())
