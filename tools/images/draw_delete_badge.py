#!/usr/bin/env python3
"""Draws the delete badge of the picture pickers (a white cross on a red disc) as a PNG file.

Run from the repository root: python3 tools/images/draw_delete_badge.py
Only the standard library is used; shapes are rendered with 4x supersampling. The badge is shown
at 16 to 24 pixels, so it is drawn at 72 for sharp high-density screens.
"""
import os

from raster import near_segment, png, supersample

SIZE = 72
SS = 4
RED = (0xF4, 0x43, 0x36)
WHITE = (0xFF, 0xFF, 0xFF)


def draw():
    c = SIZE / 2
    radius = SIZE / 2 - 1
    arm = SIZE * 0.2
    cross = [((c - arm, c - arm), (c + arm, c + arm)), ((c - arm, c + arm), (c + arm, c - arm))]

    def colour_at(x, y):
        if (x - c) ** 2 + (y - c) ** 2 > radius * radius:
            return None
        return WHITE if any(near_segment(x, y, a, b, SIZE * 0.06) for a, b in cross) else RED

    return supersample(SIZE, SIZE, SS, colour_at)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "..", "..", "assets", "images")
    os.makedirs(target, exist_ok=True)
    png(os.path.join(target, "delete.png"), draw(), SIZE, SIZE)


if __name__ == "__main__":
    main()
