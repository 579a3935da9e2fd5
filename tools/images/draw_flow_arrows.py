#!/usr/bin/env python3
"""Draws the arrows of the home screen's business-flow diagrams as PNG files under
assets/images/desktop/ ("1-1.png" ... "6-5.png"), and those of the phone home's area views under
assets/images/view/ ("1-2.png" ... "5-5.png").

Run from the repository root: python3 tools/images/draw_flow_arrows.py
Only the standard library is used; lines and heads are rendered with 4x supersampling. Each
picture is as wide as the diagram draws it; its height is its own, chosen so that the picture
reaches the tiles it joins without making its row taller than a tile.
"""
import math
import os

from raster import near_segment, png

SS = 4
COLOR = (0x6B, 0x7F, 0xC9)
HALF = 1.3  # half the line width
HEAD_LEN = 9.0
HEAD_HALF = 5.0


def inside_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.cover = [0.0] * (w * h)

    def _fill(self, box, hit):
        x0, y0, x1, y1 = box
        x0, y0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        x1, y1 = min(self.w - 1, int(math.ceil(x1))), min(self.h - 1, int(math.ceil(y1)))
        for py in range(y0, y1 + 1):
            for px in range(x0, x1 + 1):
                n = 0
                for sy in range(SS):
                    for sx in range(SS):
                        if hit(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS):
                            n += 1
                if n:
                    i = py * self.w + px
                    self.cover[i] = max(self.cover[i], n / (SS * SS))

    def line(self, a, b):
        box = (min(a[0], b[0]) - 2, min(a[1], b[1]) - 2, max(a[0], b[0]) + 2, max(a[1], b[1]) + 2)
        self._fill(box, lambda x, y: near_segment(x, y, a, b, HALF))

    def head(self, tip, frm):
        dx, dy = tip[0] - frm[0], tip[1] - frm[1]
        d = math.hypot(dx, dy)
        ux, uy = dx / d, dy / d
        bx, by = tip[0] - ux * HEAD_LEN, tip[1] - uy * HEAD_LEN
        a = tip
        b = (bx - uy * HEAD_HALF, by + ux * HEAD_HALF)
        c = (bx + uy * HEAD_HALF, by - ux * HEAD_HALF)
        xs, ys = [a[0], b[0], c[0]], [a[1], b[1], c[1]]
        self._fill((min(xs), min(ys), max(xs), max(ys)), lambda x, y: inside_triangle(x, y, a, b, c))
        return (bx + ux * 1.5, by + uy * 1.5)

    def path(self, pts, arrow=True):
        pts = list(pts)
        if arrow:
            pts[-1] = self.head(pts[-1], pts[-2])
        for a, b in zip(pts, pts[1:]):
            self.line(a, b)

    def save(self, path):
        px = []
        for c in self.cover:
            px += [COLOR[0], COLOR[1], COLOR[2], int(round(c * 255))]
        png(path, px, self.w, self.h)


# The shapes: each takes the canvas and draws into its whole box.
def right(c):
    c.path([(2, c.h / 2), (c.w - 2, c.h / 2)])


def up(c):
    c.path([(c.w / 2, c.h - 2), (c.w / 2, 2)])


def down(c):
    c.path([(c.w / 2, 2), (c.w / 2, c.h - 2)])


def diagonal(rising):
    def draw(c):
        low, high = (c.h - 4, 4) if rising else (4, c.h - 4)
        c.path([(2, low), (c.w - 3, high)])

    return draw


def merge(c):
    # Joins the tiles above and below into one arrow to the right.
    c.path([(4, 3), (4, c.h - 3)], arrow=False)
    c.path([(4, c.h / 2), (c.w - 2, c.h / 2)])


def fork(x0, lanes):
    # One arrow in from the left that splits into lanes running to the right edge.
    def draw(c):
        c.path([(2, c.h / 2), (x0, c.h / 2)], arrow=False)
        c.path([(x0, min(lanes)), (x0, max(lanes))], arrow=False)
        for y in lanes:
            c.path([(x0, y), (c.w - 2, y)])

    return draw


def parallel(lanes):
    def draw(c):
        for y in lanes:
            c.path([(2, y), (c.w - 2, y)])

    return draw


def right_down(c):
    c.path([(2, 4), (c.w - 8, 4), (c.w - 8, c.h - 2)])


ARROWS = {
    "1-1": (277, 95, merge),
    "1-2": (87, 50, diagonal(True)),
    "1-3": (87, 50, diagonal(False)),
    "2-1": (38, 20, right),
    "2-2": (71, 200, fork(24, [10, 100, 190])),
    "2-3": (253, 150, fork(20, [5, 145])),
    "3-1": (232, 95, merge),
    "3-2": (323, 95, fork(40, [5, 90])),
    "4-1": (68, 40, down),
    "4-3": (374, 175, fork(20, [5, 170])),
    "5-1": (256, 160, parallel([5, 155])),
    "5-2": (20, 10, right),
    "5-3": (225, 160, parallel([5, 155])),
    "6-3": (214, 45, right_down),
    "6-4": (172, 20, right),
    "6-5": (28, 45, up),
}


def lanes(n, h, pad=3):
    if n == 1:
        return [h / 2]
    return [pad + i * (h - 2 * pad) / (n - 1) for i in range(n)]


def fan(n, m):
    # n lines in from the left joined by a bar, then m arrows out to the right; straight arrows
    # when both sides have as many.
    def draw(c):
        if n == m:
            parallel(lanes(n, c.h))(c)
            return
        left, right = lanes(n, c.h), lanes(m, c.h)
        x0 = c.w / 2
        for y in left:
            c.path([(2, y), (x0, y)], arrow=False)
        c.path([(x0, min(left + right)), (x0, max(left + right))], arrow=False)
        for y in right:
            c.path([(x0, y), (c.w - 2, y)])

    return draw


# The area views give each picture its width; its height here is what makes it reach the tiles it
# joins. The view's name of a picture reads as "lines in - lines out" (with "1-up" the arrow up
# between two tiles of a column, "1-4" and "1-6" the arrows down).
VIEW_ARROWS = {
    "5-1": (30, 290, fan(5, 1)),
    "1-2": (30, 200, fan(1, 2)),
    "1-3": (30, 250, fan(1, 3)),
    "3-3": (30, 250, fan(3, 3)),
    "1-5": (30, 320, fan(1, 5)),
    "5-5": (30, 320, fan(5, 5)),
    "3-6": (30, 320, fan(3, 6)),
    "3-4": (30, 280, fan(3, 4)),
    "4-3": (30, 180, fan(4, 3)),
    "1-up": (30, 20, up),
    "1-4": (15, 24, down),
    "1-6": (15, 24, down),
}


def draw_all(table, folder):
    out = os.path.join("assets", "images", folder)
    os.makedirs(out, exist_ok=True)
    for name, (w, h, shape) in table.items():
        c = Canvas(w, h)
        shape(c)
        c.save(os.path.join(out, name + ".png"))


def main():
    draw_all(ARROWS, "desktop")
    draw_all(VIEW_ARROWS, "view")


if __name__ == "__main__":
    main()
