#!/usr/bin/env python3
"""Draws the sample pictures the merchant form shows in its empty picture slots: a business
licence (other/yyzz) and the two sides of an identity card (other/sfz1, other/sfz2).

Run from the repository root: python3 tools/images/draw_license_samples.py
Only the standard library is used; shapes are rendered with 4x supersampling at twice the size
they are shown. The form loads "other/yyzz" as WebP: the script writes other/yyzz.png, which is
converted to assets/images/other/yyzz.webp with any lossless WebP writer (for instance a QImage
saved with the format "WEBP"), and then removed.
"""
import os

from raster import circle, near_segment, png, render_scene, ring, round_rect

SS = 4
W, H = 240, 160
PAPER = (0xFB, 0xF7, 0xEC, 255)
FRAME = (0xC8, 0x9B, 0x4A, 255)
SEAL = (0xD9, 0x3A, 0x2E, 255)
LINE = (0xB8, 0xB8, 0xC0, 255)
CARD = (0xE6, 0xEF, 0xFA, 255)
CARD_EDGE = (0x9D, 0xB6, 0xD8, 255)
FACE = (0x7C, 0x8F, 0xAE, 255)
EMBLEM = (0xE0, 0x4B, 0x3A, 255)
STAR = (0xF6, 0xC3, 0x3C, 255)


def bar(x0, x1, y):
    return lambda x, yy: near_segment(x, yy, (x0, y), (x1, y), 2.5)


def licence():
    scene = [
        (round_rect(4, 4, 236, 156, 8), FRAME),
        (round_rect(10, 10, 230, 150, 5), PAPER),
        (bar(86, 154, 30), FRAME),
    ]
    for i, y in enumerate(range(52, 132, 16)):
        scene.append((bar(30, 150 if i % 2 else 128, y), LINE))
    scene += [(ring(186, 112, 24, 3), SEAL), (circle(186, 112, 6), SEAL)]
    return scene


def card_base():
    return [(round_rect(6, 14, 234, 146, 14), CARD_EDGE), (round_rect(9, 17, 231, 143, 12), CARD)]


def portrait_side():
    scene = card_base()
    for i, y in enumerate(range(40, 130, 18)):
        scene.append((bar(26, 120 if i % 2 else 140, y), LINE))
    scene += [
        (round_rect(156, 36, 214, 124, 6), (0xF5, 0xF8, 0xFD, 255)),
        (circle(185, 66, 14), FACE),
        (lambda x, y: y >= 88 and y <= 124 and (x - 185) ** 2 / 26 ** 2 + (y - 112) ** 2 / 24 ** 2 <= 1, FACE),
    ]
    return scene


def emblem_side():
    scene = card_base()
    scene += [(circle(46, 54, 22), EMBLEM), (circle(46, 54, 8), STAR), (bar(84, 204, 46), FACE), (bar(84, 180, 62), FACE)]
    for y in (100, 120):
        scene.append((bar(40, 204, y), LINE))
    return scene


def main():
    out = os.path.join("assets", "images", "other")
    os.makedirs(out, exist_ok=True)
    for name, draw in (("yyzz", licence), ("sfz1", portrait_side), ("sfz2", emblem_side)):
        png(os.path.join(out, name + ".png"), render_scene(W, H, SS, draw()), W, H)


if __name__ == "__main__":
    main()
