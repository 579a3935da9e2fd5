#!/usr/bin/env python3
"""Draws the cover pictures of the dashboard's feature video, light and dark, as
assets/images/home/feature_cover.png and feature_cover_dark.png: a desk screen with a bar chart
and a phone beside it on a soft diagonal gradient, at the video's 16:9 proportions.

Run from the repository root: python3 tools/images/draw_feature_cover.py
Only the standard library is used; shapes are rendered with 2x supersampling.
"""
import os

from raster import in_round_rect, opaque_floor, png, supersample

W, H = 640, 360
SS = 2

THEMES = {
    "feature_cover.png": {
        "from": (0xE8, 0xF0, 0xFE), "to": (0xC9, 0xDC, 0xFB),
        "frame": (0x33, 0x3A, 0x4D), "screen": (0xFF, 0xFF, 0xFF),
        "bars": [(0x41, 0x59, 0xC6), (0x64, 0xBD, 0x39), (0xF8, 0x9B, 0x01), (0x29, 0x8E, 0xE0)],
        "line": (0xDD, 0xE3, 0xF0), "disc": (0xFF, 0xFF, 0xFF),
    },
    "feature_cover_dark.png": {
        "from": (0x1E, 0x23, 0x33), "to": (0x12, 0x15, 0x1F),
        "frame": (0x0A, 0x0C, 0x12), "screen": (0x2A, 0x30, 0x42),
        "bars": [(0x6C, 0x80, 0xE0), (0x7C, 0xC9, 0x55), (0xF8, 0xA8, 0x2A), (0x4B, 0xA3, 0xEA)],
        "line": (0x3A, 0x41, 0x56), "disc": (0x2A, 0x30, 0x42),
    },
}


def colour_at(x, y, th):
    k = (x / W + y / H) / 2
    col = tuple(int(a + (b - a) * k) for a, b in zip(th["from"], th["to"]))
    # Two soft discs behind the devices.
    for cx, cy, r in ((120, 90, 70), (560, 300, 90)):
        if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
            col = tuple(int(c * 0.6 + d * 0.4) for c, d in zip(col, th["disc"]))
    # The desk screen: frame, display, stand.
    if in_round_rect(x, y, 150, 60, 450, 250, 10):
        col = th["frame"]
        if in_round_rect(x, y, 160, 70, 440, 240, 4):
            col = th["screen"]
            for i, hgt in enumerate((60, 110, 85, 140)):
                l = 190 + i * 60
                if l <= x <= l + 36 and 225 - hgt <= y <= 225:
                    col = th["bars"][i]
            if 180 <= x <= 420 and 226 <= y <= 228:
                col = th["line"]
    if 280 <= x <= 320 and 250 <= y <= 285:
        col = th["frame"]
    if in_round_rect(x, y, 240, 282, 360, 292, 5):
        col = th["frame"]
    # The phone to the right, with three list rows.
    if in_round_rect(x, y, 470, 110, 550, 270, 12):
        col = th["frame"]
        if in_round_rect(x, y, 476, 122, 544, 258, 6):
            col = th["screen"]
            for i in range(3):
                t = 134 + i * 40
                if in_round_rect(x, y, 484, t, 536, t + 28, 4):
                    col = th["bars"][i]
    return col


def draw(name, th):
    px = supersample(W, H, SS, lambda x, y: colour_at(x, y, th), opaque_floor)
    out = os.path.join("assets", "images", "home", name)
    png(out, px, W, H)


if __name__ == "__main__":
    for name, th in THEMES.items():
        draw(name, th)
