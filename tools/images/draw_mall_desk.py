#!/usr/bin/env python3
"""Draws the pictures of the shop's work desk: the four order buttons' icons "home/dsh" (review),
"home/dfk" (awaiting payment), "home/dfh" (awaiting shipment) and "home/all_bill" (all orders),
shown 28 wide; the row captions' icons "home/fkgl" (visitors) and "home/xpss" (new goods); the
share button's "other/share" (26 wide) and the orders card's corner picture "mall/mall_back2".

Run from the repository root: python3 tools/images/draw_mall_desk.py
Only the standard library is used; shapes are rendered with 4x supersampling at twice the size
they are shown. The card loads "mall/mall_back2" as WebP: the script writes mall/mall_back2.png,
which is converted to assets/images/mall/mall_back2.webp with any lossless WebP writer (for
instance a QImage saved with the format "WEBP"), and then removed.
"""
import os

from raster import in_polygon, in_round_rect, near_segment, png, supersample

SS = 4
BLUE = (0x3D, 0x7B, 0xF7, 255)
ORANGE = (0xFF, 0x8A, 0x1F, 255)
GREEN = (0x2E, 0xB8, 0x72, 255)
PURPLE = (0x7C, 0x5C, 0xF2, 255)
WHITE = (0xFF, 0xFF, 0xFF, 255)


def disc(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(x, y, cx, cy, r, half):
    d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
    return abs(d - r) <= half


def lines(x, y, segs, half):
    return any(near_segment(x, y, a, b, half) for a, b in segs)


def icon(size, fill, marks):
    """A rounded square of fill with white marks(x, y) on it, scaled to size."""
    def colour_at(x, y):
        u, v = x / size * 56, y / size * 56
        if not in_round_rect(u, v, 2, 2, 54, 54, 14):
            return None
        return WHITE if marks(u, v) else fill
    return supersample(size, size, SS, colour_at)


def review(u, v):
    board = in_round_rect(u, v, 15, 12, 41, 46, 4) and not in_round_rect(u, v, 18, 15, 38, 43, 2)
    clip = in_round_rect(u, v, 22, 9, 34, 16, 2)
    tick = lines(u, v, [((21, 30), (26, 35)), ((26, 35), (35, 24))], 2)
    return board or clip or tick


def payment(u, v):
    body = in_round_rect(u, v, 12, 18, 44, 42, 5) and not in_round_rect(u, v, 15, 21, 41, 39, 3)
    flap = lines(u, v, [((14, 19), (36, 12)), ((36, 12), (38, 19))], 1.6)
    button = in_round_rect(u, v, 31, 27, 44, 33, 3)
    return body or flap or button


def shipment(u, v):
    box = in_round_rect(u, v, 10, 20, 33, 38, 2) and not in_round_rect(u, v, 13, 23, 30, 35, 1)
    cab = in_polygon(u, v, [(33, 25), (41, 25), (46, 31), (46, 38), (33, 38)])
    wheels = disc(u, v, 18, 41, 4) or disc(u, v, 39, 41, 4)
    return box or cab or wheels


def all_orders(u, v):
    sheet = in_round_rect(u, v, 14, 10, 42, 46, 4) and not in_round_rect(u, v, 17, 13, 39, 43, 2)
    rows = lines(u, v, [((21, 21), (35, 21)), ((21, 28), (35, 28)), ((21, 35), (30, 35))], 1.6)
    return sheet or rows


def visitors(u, v):
    head = disc(u, v, 28, 20, 7)
    body = in_polygon(u, v, [(14, 44), (16, 34), (22, 30), (34, 30), (40, 34), (42, 44)])
    return head or body


def new_goods(u, v):
    bag = in_round_rect(u, v, 13, 20, 43, 46, 4)
    handle = ring(u, v, 28, 20, 7, 1.8) and v < 20
    star = in_polygon(u, v, [(28, 25), (30.4, 30.6), (36.5, 31), (31.8, 35), (33.3, 41),
                             (28, 37.8), (22.7, 41), (24.2, 35), (19.5, 31), (25.6, 30.6)])
    if bag:
        return star
    return handle


def share(size):
    """Three linked dots in the share colour on a transparent ground."""
    def colour_at(x, y):
        u, v = x / size * 52, y / size * 52
        dots = disc(u, v, 38, 12, 7) or disc(u, v, 14, 26, 7) or disc(u, v, 38, 40, 7)
        link = lines(u, v, [((14, 26), (38, 12)), ((14, 26), (38, 40))], 2.4)
        return ORANGE if dots or link else None
    return supersample(size, size, SS, colour_at)


def corner(w, h):
    """A pale shopping bag with a coin, leaning into the card's top right corner."""
    bag_fill = (0xFF, 0xD9, 0xA8, 200)
    bag_edge = (0xFF, 0xB8, 0x6C, 220)
    coin = (0xFF, 0xC8, 0x3D, 230)

    def colour_at(x, y):
        u, v = x / w * 120, y / h * 100
        if disc(u, v, 36, 66, 14):
            return WHITE if ring(u, v, 36, 66, 8, 1.6) else coin
        if in_round_rect(u, v, 48, 30, 104, 90, 10):
            if in_round_rect(u, v, 52, 34, 100, 86, 8):
                return bag_fill
            return bag_edge
        if ring(u, v, 76, 30, 14, 3) and v < 30:
            return bag_edge
        return None
    return supersample(w, h, SS, colour_at)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.join(here, "..", "..", "assets", "images")
    for folder in ("home", "other", "mall"):
        os.makedirs(os.path.join(root, folder), exist_ok=True)
    for name, fill, marks in (("dsh", BLUE, review), ("dfk", ORANGE, payment), ("dfh", GREEN, shipment),
                              ("all_bill", PURPLE, all_orders), ("fkgl", BLUE, visitors),
                              ("xpss", ORANGE, new_goods)):
        png(os.path.join(root, "home", name + ".png"), icon(56, fill, marks), 56, 56)
    png(os.path.join(root, "other", "share.png"), share(52), 52, 52)
    png(os.path.join(root, "mall", "mall_back2.png"), corner(240, 200), 240, 200)


if __name__ == "__main__":
    main()
