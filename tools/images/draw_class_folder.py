#!/usr/bin/env python3
"""Draws the picture of a goods class row in the class reports (an amber folder with its tab) as a
PNG file.

Run from the repository root: python3 tools/images/draw_class_folder.py
Only the standard library is used; shapes are rendered with 4x supersampling. The folder is shown
at 20 pixels in a grid row, so it is drawn at 60 for sharp high-density screens.
"""
import os

from raster import png

SIZE = 60
SS = 4
BACK = (0xF5, 0xA6, 0x23)  # the folder's back and tab
FRONT = (0xFF, 0xC8, 0x4A)  # its front flap, lighter


def inside_round_rect(x, y, x0, y0, x1, y1, r):
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def colour_at(x, y):
    # The front flap lies over the back, the tab rises from the back's top-left corner.
    if inside_round_rect(x, y, 4, 21, 56, 52, 4):
        return FRONT
    if inside_round_rect(x, y, 4, 12, 56, 48, 4):
        return BACK
    if inside_round_rect(x, y, 4, 8, 26, 20, 3):
        return BACK
    return None


def draw():
    out = []
    n = SS * SS
    for py in range(SIZE):
        for px in range(SIZE):
            # Averaged with premultiplied colour, so the edges blend into transparency.
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    col = colour_at(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS)
                    if col is None:
                        continue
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
    png(os.path.join(target, "cls.png"), draw(), SIZE, SIZE)


if __name__ == "__main__":
    main()
