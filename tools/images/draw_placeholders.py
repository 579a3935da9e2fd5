#!/usr/bin/env python3
"""Draws the program's "no picture" placeholders (a parcel on a soft tile) as PNG files.

Run from the repository root: python3 tools/images/draw_placeholders.py
Only the standard library is used; shapes are rendered with 4x supersampling.
"""
import os

from raster import in_polygon, in_round_rect, near_segment, png, straight, supersample

SIZE = 200
SS = 4


def draw(tile, top, side, line):
    # A parcel seen from above-front: lid, front face and a strap, on a rounded tile.
    lid = [(60, 78), (100, 58), (140, 78), (100, 98)]
    left = [(60, 78), (100, 98), (100, 148), (60, 128)]
    right = [(100, 98), (140, 78), (140, 128), (100, 148)]
    strap = [((80, 68), (120, 88)), ((120, 88), (120, 112))]

    def colour_at(x, y):
        col = (0, 0, 0, 0)
        if in_round_rect(x, y, 0, 0, SIZE, SIZE, 18):
            col = tile
        if in_polygon(x, y, lid):
            col = top
        if in_polygon(x, y, left) or in_polygon(x, y, right):
            col = side
        if any(near_segment(x, y, a, b, 3.2) for a, b in strap):
            col = line
        return col

    # Averaged straight, not premultiplied: the tile's corners keep the darker fringe they have.
    return supersample(SIZE, SIZE, SS, colour_at, straight)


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
