#!/usr/bin/env python3
"""Draws the delete badge of the picture pickers (a white cross on a red disc) as a PNG file.

Run from the repository root: python3 tools/images/draw_delete_badge.py
Only the standard library is used; shapes are rendered with 4x supersampling. The badge is shown
at 16 to 24 pixels, so it is drawn at 72 for sharp high-density screens.
"""
import os
import struct
import zlib

SIZE = 72
SS = 4
RED = (0xF4, 0x43, 0x36)
WHITE = (0xFF, 0xFF, 0xFF)


def png(path, pixels, w, h):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def near_segment(x, y, a, b, half):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    px, py = ax + t * dx, ay + t * dy
    return (x - px) ** 2 + (y - py) ** 2 <= half * half


def draw():
    c = SIZE / 2
    radius = SIZE / 2 - 1
    arm = SIZE * 0.2
    cross = [((c - arm, c - arm), (c + arm, c + arm)), ((c - arm, c + arm), (c + arm, c - arm))]
    out = []
    n = SS * SS
    for py in range(SIZE):
        for px in range(SIZE):
            # Averaged with premultiplied colour, so the disc's edge blends into transparency.
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = px + (sx + 0.5) / SS
                    y = py + (sy + 0.5) / SS
                    if (x - c) ** 2 + (y - c) ** 2 > radius * radius:
                        continue
                    col = WHITE if any(near_segment(x, y, a, b, SIZE * 0.06) for a, b in cross) else RED
                    for i in range(3):
                        acc[i] += col[i]
                    acc[3] += 255
            alpha = acc[3] / n
            if alpha == 0:
                out.extend((0, 0, 0, 0))
            else:
                out.extend(int(round(acc[i] / (acc[3] / 255))) for i in range(3))
                out.append(int(round(alpha)))
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "..", "..", "assets", "images")
    os.makedirs(target, exist_ok=True)
    png(os.path.join(target, "delete.png"), draw(), SIZE, SIZE)


if __name__ == "__main__":
    main()
