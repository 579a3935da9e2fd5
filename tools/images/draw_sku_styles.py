#!/usr/bin/env python3
"""Draws the sample pictures of the shop's three ordering styles, a phone screen each, as JPEG
files under assets/images/mall/: retail ordering (a grid of goods cards with an add button), batch
ordering (goods rows, each with a quantity grid) and ordering by a typed code (a code field over a
list and a number pad). The file of each style is named in main().

Run from the repository root: python3 tools/images/draw_sku_styles.py
Only the standard library is used.
"""
import os

from jpeg import jpeg
from raster import in_round_rect

W, H = 300, 520
PAGE = (0xF4, 0xF5, 0xF7)
CARD = (0xFF, 0xFF, 0xFF)
BAR = (0x3D, 0x5A, 0xFE)
PICTURE = (0xD9, 0xE2, 0xF2)
LINE = (0xC8, 0xCC, 0xD4)
SOFT = (0xE6, 0xE8, 0xEC)
ACCENT = (0xFF, 0x98, 0x00)


def render(shapes):
    """shapes: (x0, y0, x1, y1, radius, colour), later ones on top."""
    pixels = []
    for y in range(H):
        for x in range(W):
            col = PAGE
            for x0, y0, x1, y1, r, c in shapes:
                if x0 <= x < x1 and y0 <= y < y1 and (r == 0 or in_round_rect(x + 0.5, y + 0.5, x0, y0, x1, y1, r)):
                    col = c
            pixels.append(col)
    return pixels


def frame():
    # The title bar and the cart bar at the foot.
    return [(0, 0, W, 44, 0, BAR), (90, 16, 210, 28, 6, (0xFF, 0xFF, 0xFF)), (0, H - 50, W, H, 0, CARD),
            (W - 110, H - 42, W - 10, H - 8, 17, ACCENT), (12, H - 40, 44, H - 10, 15, BAR)]


def retail():
    shapes = frame()
    for row in range(3):
        for col in range(2):
            x0, y0 = 10 + col * 145, 56 + row * 140
            shapes += [(x0, y0, x0 + 135, y0 + 130, 8, CARD), (x0 + 8, y0 + 8, x0 + 127, y0 + 80, 6, PICTURE),
                       (x0 + 8, y0 + 88, x0 + 100, y0 + 98, 4, LINE), (x0 + 8, y0 + 106, x0 + 60, y0 + 118, 4, ACCENT),
                       (x0 + 103, y0 + 100, x0 + 125, y0 + 122, 11, BAR)]
    return shapes


def batch():
    shapes = frame()
    for row in range(2):
        y0 = 56 + row * 205
        shapes += [(10, y0, W - 10, y0 + 195, 8, CARD), (18, y0 + 8, 78, y0 + 68, 6, PICTURE),
                   (88, y0 + 12, 220, y0 + 24, 4, LINE), (88, y0 + 34, 150, y0 + 46, 4, ACCENT)]
        for line in range(4):
            ly = y0 + 80 + line * 27
            shapes += [(18, ly, 70, ly + 20, 4, SOFT), (80, ly, 140, ly + 20, 4, SOFT)]
            shapes += [(W - 100, ly, W - 78, ly + 20, 10, LINE), (W - 74, ly, W - 42, ly + 20, 4, SOFT),
                       (W - 38, ly, W - 18, ly + 20, 10, BAR)]
    return shapes


def by_code():
    shapes = frame()
    shapes += [(10, 54, W - 10, 90, 18, CARD), (24, 66, 140, 78, 4, LINE), (W - 60, 60, W - 18, 84, 12, BAR)]
    for row in range(3):
        y0 = 100 + row * 58
        shapes += [(10, y0, W - 10, y0 + 50, 8, CARD), (18, y0 + 7, 54, y0 + 43, 5, PICTURE),
                   (64, y0 + 12, 190, y0 + 22, 4, LINE), (64, y0 + 30, 120, y0 + 40, 4, ACCENT),
                   (W - 70, y0 + 15, W - 20, y0 + 35, 4, SOFT)]
    top = 280
    shapes.append((0, top, W, H - 50, 0, SOFT))
    for row in range(4):
        for col in range(3):
            x0, y0 = 8 + col * 96, top + 8 + row * 46
            shapes.append((x0, y0, x0 + 88, y0 + 38, 6, CARD))
    return shapes


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "..", "..", "assets", "images", "mall")
    os.makedirs(target, exist_ok=True)
    for name, shapes in (("select_sku_style1", retail()), ("select_sku_style2", batch()),
                         ("select_sku_style3", by_code())):
        jpeg(os.path.join(target, name + ".jpg"), render(shapes), W, H)


if __name__ == "__main__":
    main()
