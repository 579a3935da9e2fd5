#!/usr/bin/env python3
"""Draws the picture of a goods class row in the class reports (an amber folder with its tab) as a
PNG file.

Run from the repository root: python3 tools/images/draw_class_folder.py
Only the standard library is used; shapes are rendered with 4x supersampling. The folder is shown
at 20 pixels in a grid row, so it is drawn at 60 for sharp high-density screens.
"""
import os

from raster import in_round_rect, png, supersample

SIZE = 60
SS = 4
BACK = (0xF5, 0xA6, 0x23)  # the folder's back and tab
FRONT = (0xFF, 0xC8, 0x4A)  # its front flap, lighter


def colour_at(x, y):
    # The front flap lies over the back, the tab rises from the back's top-left corner.
    if in_round_rect(x, y, 4, 21, 56, 52, 4):
        return FRONT
    if in_round_rect(x, y, 4, 12, 56, 48, 4):
        return BACK
    if in_round_rect(x, y, 4, 8, 26, 20, 3):
        return BACK
    return None


def draw():
    return supersample(SIZE, SIZE, SS, colour_at)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "..", "..", "assets", "images")
    os.makedirs(target, exist_ok=True)
    png(os.path.join(target, "cls.png"), draw(), SIZE, SIZE)


if __name__ == "__main__":
    main()
