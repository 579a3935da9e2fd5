#!/usr/bin/env python3
"""Draws the picture of the trend button of the own-performance block (three rising bars under a
rising line) as a PNG file.

Run from the repository root: python3 tools/images/draw_chart.py
Only the standard library is used; shapes are rendered with 4x supersampling. The button shows it
in a box 40 wide and 80 high, so it is drawn at three times that.
"""
import os

from raster import near_segment, png, supersample

W, H = 120, 240
SS = 4
BAR = (0xFB, 0x71, 0x35)  # the bars' orange
LINE = (0x41, 0x59, 0xC6)  # the primary colour
# Bars standing on the base line at y 200: left, right, top.
BARS = [(14, 38, 150), (48, 72, 120), (82, 106, 86)]
TREND = [(20, 128), (60, 98), (100, 62)]


def colour_at(x, y):
    for i in range(len(TREND) - 1):
        if near_segment(x, y, TREND[i], TREND[i + 1], 4):
            return LINE
    for x0, x1, top in BARS:
        if x0 <= x <= x1 and top <= y <= 200:
            return BAR
    if 6 <= x <= 114 and 203 <= y <= 207:
        return (0xA5, 0xA5, 0xA5)
    return None


def draw():
    return supersample(W, H, SS, colour_at)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "..", "..", "assets", "images", "other")
    os.makedirs(target, exist_ok=True)
    png(os.path.join(target, "chart.png"), draw(), W, H)


if __name__ == "__main__":
    main()
