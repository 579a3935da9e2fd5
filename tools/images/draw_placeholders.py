#!/usr/bin/env python3
"""Draws the program's "no picture" placeholders (a parcel on a soft tile) as PNG files.

Run from the repository root: python3 tools/images/draw_placeholders.py
Only the standard library is used; shapes are rendered with 4x supersampling.
"""
import os

from raster import near_segment, png

SIZE = 200
SS = 4


def inside_round_rect(x, y, x0, y0, x1, y1, r):
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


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


def draw(tile, top, side, line):
    # A parcel seen from above-front: lid, front face and a strap, on a rounded tile.
    lid = [(60, 78), (100, 58), (140, 78), (100, 98)]
    left = [(60, 78), (100, 98), (100, 148), (60, 128)]
    right = [(100, 98), (140, 78), (140, 128), (100, 148)]
    strap = [((80, 68), (120, 88)), ((120, 88), (120, 112))]
    out = []
    n = SS * SS
    for py in range(SIZE):
        for px in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(SS):
                for sx in range(SS):
                    x = px + (sx + 0.5) / SS
                    y = py + (sy + 0.5) / SS
                    col = (0, 0, 0, 0)
                    if inside_round_rect(x, y, 0, 0, SIZE, SIZE, 18):
                        col = tile
                    if inside_polygon(x, y, lid):
                        col = top
                    if inside_polygon(x, y, left) or inside_polygon(x, y, right):
                        col = side
                    if any(near_segment(x, y, a, b, 3.2) for a, b in strap):
                        col = line
                    for i in range(4):
                        acc[i] += col[i]
            out.extend(int(round(v / n)) for v in acc)
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "..", "..", "assets", "images")
    os.makedirs(target, exist_ok=True)
    light = draw((0xF3, 0xF3, 0xF3, 255), (0xDD, 0xDD, 0xDD, 255), (0xC9, 0xC9, 0xC9, 255), (0xF3, 0xF3, 0xF3, 255))
    dark = draw((0x35, 0x35, 0x35, 255), (0x55, 0x55, 0x55, 255), (0x4A, 0x4A, 0x4A, 255), (0x35, 0x35, 0x35, 255))
    png(os.path.join(target, "none_goods.png"), light, SIZE, SIZE)
    png(os.path.join(target, "none_goods_dark.png"), dark, SIZE, SIZE)


if __name__ == "__main__":
    main()
