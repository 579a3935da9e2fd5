#!/usr/bin/env python3
"""Draws the page marks under the carousel placeholder of the goods page mock-up: one long
mark for the shown picture and three dots for the others, white with a soft grey rim so that
they read on light and dark pictures alike.

Run from the repository root: python3 tools/images/draw_pagination.py
Only the standard library is used; shapes are rendered with 4x supersampling.
"""
import os

from raster import in_round_rect, png, supersample

W, H = 80, 12
SS = 4
FILL = (0xFF, 0xFF, 0xFF, 255)
DIM = (0xFF, 0xFF, 0xFF, 150)
RIM = (0xB0, 0xB0, 0xB0, 200)

# (x0, x1, fill) of each mark, 8 high and centred; the first is the current page.
MARKS = [(7, 31, FILL), (37, 45, DIM), (51, 59, DIM), (65, 73, DIM)]


def colour_at(x, y):
    for x0, x1, fill in MARKS:
        if in_round_rect(x, y, x0 + 1, 3, x1 - 1, 9, 3):
            return fill
        if in_round_rect(x, y, x0, 2, x1, 10, 4):
            return RIM
    return None


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "..", "..", "assets", "images", "mall")
    os.makedirs(target, exist_ok=True)
    png(os.path.join(target, "pagination.png"), supersample(W, H, SS, colour_at), W, H)


if __name__ == "__main__":
    main()
