#!/usr/bin/env python3
"""Draws the picture of the home start guide (a flag planted on a round hill inside a soft
disc) as assets/images/other/how_start.png.

Run from the repository root: python3 tools/images/draw_how_start.py
Only the standard library is used; shapes are rendered with 4x supersampling.
"""
import os

from raster import in_polygon, near_segment, png, supersample

SIZE = 128
SS = 4
DISC = (0xE3, 0xE8, 0xFA, 0xFF)
HILL = (0x79, 0xB4, 0x77, 0xFF)
POLE = (0x55, 0x5B, 0x70, 0xFF)
FLAG = (0x41, 0x59, 0xC6, 0xFF)
STAR = (0xEE, 0xA3, 0x00, 0xFF)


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
    if in_polygon(x, y, [(60, 28), (98, 40), (60, 54)]):
        col = FLAG
    # A small four-pointed star above the hill on the left.
    if in_polygon(x, y, [(30, 34), (33, 43), (42, 46), (33, 49), (30, 58), (27, 49), (18, 46), (27, 43)]):
        col = STAR
    return col


def main():
    out = supersample(SIZE, SIZE, SS, colour_at)
    folder = os.path.join("assets", "images", "other")
    os.makedirs(folder, exist_ok=True)
    png(os.path.join(folder, "how_start.png"), out, SIZE, SIZE)


if __name__ == "__main__":
    main()
