#!/usr/bin/env python3
"""Draws the device pictures of the home page's multi-device block: "other/desktop" (a monitor
with a tablet beside it, shown 140 wide in the phone layout) and "other/mobile" (two phones,
shown 95 wide on the desktop), and the about page's icon "other/icon" (the logo, shown 68 x 68).

Run from the repository root: python3 tools/images/draw_devices.py
Only the standard library is used; shapes are rendered with 4x supersampling at twice the size
they are shown. The block loads "other/mobile" as WebP: the script writes other/mobile.png, which
is converted to assets/images/other/mobile.webp with any lossless WebP writer (for instance a
QImage saved with the format "WEBP"), and then removed.
"""
import os

import draw_logo
from raster import png, polygon, render_scene, round_rect

SS = 4
FRAME = (0x2F, 0x36, 0x47, 255)
SCREEN = (0x41, 0x59, 0xC6, 255)
SCREEN_LIGHT = (0x6B, 0x7F, 0xC9, 255)
PANEL = (0xFF, 0xFF, 0xFF, 235)
BAR = (0xFF, 0xFF, 0xFF, 150)
AMBER = (0xEE, 0xA3, 0x00, 255)


def screen_content(x0, y0, x1, y1):
    # A header bar and rows of a list, as the program's screens show them.
    w = x1 - x0
    items = [(round_rect(x0 + w * 0.08, y0 + 8, x1 - w * 0.08, y0 + 22, 4), PANEL)]
    y = y0 + 32
    while y + 12 < y1 - 6:
        items.append((round_rect(x0 + w * 0.08, y, x0 + w * 0.22, y + 10, 3), AMBER))
        items.append((round_rect(x0 + w * 0.28, y + 1, x1 - w * 0.12, y + 9, 3), BAR))
        y += 20
    return items


def desktop():
    scene = [
        (round_rect(16, 8, 232, 156, 12), FRAME),
        (round_rect(26, 18, 222, 140, 4), SCREEN),
        (polygon([(112, 156), (138, 156), (148, 180), (102, 180)]), FRAME),
        (round_rect(78, 178, 172, 188, 5), FRAME),
    ]
    scene += screen_content(26, 18, 222, 140)
    scene += [
        (round_rect(196, 76, 272, 194, 10), FRAME),
        (round_rect(203, 86, 265, 184, 4), SCREEN_LIGHT),
    ]
    scene += screen_content(203, 86, 265, 184)
    return 280, 200, scene


def mobile():
    scene = [
        (round_rect(18, 40, 98, 206, 14), FRAME),
        (round_rect(25, 54, 91, 194, 4), SCREEN_LIGHT),
    ]
    scene += screen_content(25, 54, 91, 194)
    scene += [
        (round_rect(72, 8, 172, 214, 16), FRAME),
        (round_rect(80, 26, 164, 198, 5), SCREEN),
        (round_rect(108, 14, 136, 19, 2.5), SCREEN_LIGHT),
    ]
    scene += screen_content(80, 26, 164, 198)
    return 190, 220, scene


def main():
    out = os.path.join("assets", "images", "other")
    os.makedirs(out, exist_ok=True)
    for name, draw in (("desktop", desktop), ("mobile", mobile)):
        w, h, scene = draw()
        png(os.path.join(out, name + ".png"), render_scene(w, h, SS, scene), w, h)
    # The icon is the logo itself, at twice the size the about page shows it.
    draw_logo.SIZE = 136
    draw_logo.RADIUS = draw_logo.SIZE * 0.22
    png(os.path.join(out, "icon.png"), draw_logo.draw(), 136, 136)


if __name__ == "__main__":
    main()
