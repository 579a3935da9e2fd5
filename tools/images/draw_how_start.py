#!/usr/bin/env python3
"""Draws the picture of the home start guide (a flag planted on a round hill inside a soft
disc) as assets/images/other/how_start.png.

Run from the repository root: python3 tools/images/draw_how_start.py
Only the standard library is used; shapes are rendered with 4x supersampling.
"""
import os

from raster import near_segment, png

SIZE = 128
SS = 4
DISC = (0xE3, 0xE8, 0xFA, 0xFF)
HILL = (0x79, 0xB4, 0x77, 0xFF)
POLE = (0x55, 0x5B, 0x70, 0xFF)
FLAG = (0x41, 0x59, 0xC6, 0xFF)
STAR = (0xEE, 0xA3, 0x00, 0xFF)


def inside_polygon(x, y, pts):
    c = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            c = not c
        j = i
    return c


def colour_at(x, y):
    cx = cy = SIZE / 2
    if (x - cx) ** 2 + (y - cy) ** 2 > (SIZE / 2 - 2) ** 2:
        return None
    col = DISC
    # The hill: the top of a large circle, cut by the disc.
    if (x - 64) ** 2 + (y - 150) ** 2 <= 62 ** 2:
        col = HILL
    if near_segment(x, y, (58, 92), (58, 26), 2.6):
        col = POLE
    if inside_polygon(x, y, [(60, 28), (98, 40), (60, 54)]):
        col = FLAG
    # A small four-pointed star above the hill on the left.
    if inside_polygon(x, y, [(30, 34), (33, 43), (42, 46), (33, 49), (30, 58), (27, 49), (18, 46), (27, 43)]):
        col = STAR
    return col


def main():
    out = []
    n = SS * SS
    for py in range(SIZE):
        for px in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(SS):
                for sx in range(SS):
                    col = colour_at(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS)
                    if col:
                        for k in range(3):
                            acc[k] += col[k] * col[3]
                        acc[3] += col[3]
            a = acc[3] / n
            if acc[3]:
                out += [round(acc[k] / acc[3]) for k in range(3)] + [round(a)]
            else:
                out += [0, 0, 0, 0]
    folder = os.path.join("assets", "images", "other")
    os.makedirs(folder, exist_ok=True)
    png(os.path.join(folder, "how_start.png"), out, SIZE, SIZE)


if __name__ == "__main__":
    main()
