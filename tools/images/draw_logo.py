#!/usr/bin/env python3
"""Draws the program's logo (three rising white bars and a tick over a blue rounded square) as a
PNG file.

Run from the repository root: python3 tools/images/draw_logo.py
Only the standard library is used; shapes are rendered with 4x supersampling. The logo is shown
55 pixels wide at the foot of the left menu and larger on the about page, so it is drawn at 220.
"""
import os

from raster import near_segment, png, supersample

SIZE = 220
SS = 4
BLUE = (0x41, 0x59, 0xC6)
WHITE = (0xFF, 0xFF, 0xFF)
RADIUS = SIZE * 0.22


def in_rounded_square(x, y):
    lo, hi = RADIUS, SIZE - RADIUS
    cx = min(max(x, lo), hi)
    cy = min(max(y, lo), hi)
    return (x - cx) ** 2 + (y - cy) ** 2 <= RADIUS * RADIUS


# Three bars standing on a common base line, each taller than the one before.
BARS = [(0.24, 0.62), (0.43, 0.48), (0.62, 0.34)]
BAR_WIDTH = 0.13
BASE = 0.78
TICK = [((0.22, 0.30), (0.40, 0.18)), ((0.40, 0.18), (0.52, 0.24)), ((0.52, 0.24), (0.80, 0.12))]


def is_white(x, y):
    u, v = x / SIZE, y / SIZE
    for left, top in BARS:
        if left <= u <= left + BAR_WIDTH and top <= v <= BASE:
            return True
    if 0.18 <= u <= 0.82 and BASE + 0.03 <= v <= BASE + 0.07:
        return True
    return any(near_segment(u, v, a, b, 0.025) for a, b in TICK)


def colour_at(x, y):
    if not in_rounded_square(x, y):
        return None
    return WHITE if is_white(x, y) else BLUE


def draw():
    return supersample(SIZE, SIZE, SS, colour_at)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "..", "..", "assets", "images", "logo.png")
    png(target, draw(), SIZE, SIZE)
