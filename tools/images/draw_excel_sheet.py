#!/usr/bin/env python3
"""Draws the spreadsheet picture of the import forms' second step (a sheet window with a green
title strip, a header row, row numbers and filled cells) as a PNG file.

Run from the repository root: python3 tools/images/draw_excel_sheet.py
Only the standard library is used; shapes are rendered with 3x supersampling. The picture is
shown at about 240 x 150, so it is drawn at twice that for high-density screens.
"""
import os

from raster import in_round_rect, png, supersample

W, H = 480, 300
SS = 3
FRAME = (0xD0, 0xD7, 0xDE)
PAPER = (0xFF, 0xFF, 0xFF)
GREEN = (0x21, 0x8C, 0x55)
LIGHT_GREEN = (0xE3, 0xF2, 0xE9)
HEADER = (0xF2, 0xF4, 0xF6)
GRID = (0xDD, 0xE1, 0xE5)
INK = (0x9A, 0xA4, 0xAE)
DARK_INK = (0x5F, 0x6B, 0x76)
WHITE = (0xFF, 0xFF, 0xFF)

LEFT, TOP, RIGHT, BOTTOM = 8, 8, W - 8, H - 8
TITLE_H = 34
ROW_H = 26
NUM_W = 36
COLS = [NUM_W, 120, 100, 90, 90]  # widths: row numbers, then four columns


def column_edges():
    edges = [LEFT]
    for w in COLS:
        edges.append(edges[-1] + w)
    edges[-1] = RIGHT
    return edges


EDGES = column_edges()
SHEET_TOP = TOP + TITLE_H
ROWS = (BOTTOM - SHEET_TOP) // ROW_H


def bar_in_cell(x, y, col, row):
    """A text stand-in: a rounded bar in the cell, shorter in some cells so rows look filled."""
    x0 = EDGES[col] + 10
    length = (EDGES[col + 1] - EDGES[col] - 20) * (0.45 + 0.5 * (((row * 7 + col * 3) % 5) / 4))
    y0 = SHEET_TOP + row * ROW_H + 9
    return in_round_rect(x, y, x0, y0, x0 + length, y0 + 8, 4)


def colour_at(x, y):
    if not in_round_rect(x, y, LEFT - 2, TOP - 2, RIGHT + 2, BOTTOM + 2, 10):
        return None
    if not in_round_rect(x, y, LEFT, TOP, RIGHT, BOTTOM, 8):
        return FRAME
    if y < SHEET_TOP:
        # The title strip with a white sheet mark and three window buttons.
        if in_round_rect(x, y, LEFT + 12, TOP + 8, LEFT + 30, TOP + 26, 3):
            inner = in_round_rect(x, y, LEFT + 15, TOP + 11, LEFT + 27, TOP + 23, 1)
            return GREEN if inner and (int(x - LEFT - 15) % 6 < 1 or int(y - TOP - 11) % 6 < 1) else WHITE
        for i in range(3):
            cx = RIGHT - 20 - i * 20
            if (x - cx) ** 2 + (y - (TOP + TITLE_H / 2)) ** 2 <= 25:
                return LIGHT_GREEN
        if in_round_rect(x, y, LEFT + 40, TOP + 13, LEFT + 150, TOP + 21, 4):
            return LIGHT_GREEN
        return GREEN
    row = int((y - SHEET_TOP) // ROW_H)
    col = next((i for i in range(len(COLS)) if x < EDGES[i + 1]), len(COLS) - 1)
    on_grid_line = any(abs(x - e) < 0.6 for e in EDGES[1:-1]) or abs((y - SHEET_TOP) % ROW_H) < 0.6
    if on_grid_line:
        return GRID
    if row >= ROWS:
        return PAPER
    if row == 0 or col == 0:
        # Column letters in the header row, row numbers in the first column.
        if row == 0 and col > 0:
            cx = (EDGES[col] + EDGES[col + 1]) / 2
            if in_round_rect(x, y, cx - 5, SHEET_TOP + 8, cx + 5, SHEET_TOP + 18, 2):
                return DARK_INK
        if col == 0 and row > 0:
            cy = SHEET_TOP + row * ROW_H + ROW_H / 2
            if in_round_rect(x, y, EDGES[0] + 14, cy - 4, EDGES[1] - 14, cy + 4, 2):
                return INK
        return HEADER
    if row == 1:
        # The titles of the template, in bold green.
        if bar_in_cell(x, y, col, row):
            return GREEN
        return LIGHT_GREEN
    if row < ROWS - 1 and bar_in_cell(x, y, col, row):
        return INK
    return PAPER


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "..", "..", "assets", "images")
    os.makedirs(target, exist_ok=True)
    png(os.path.join(target, "excel_sheet.png"), supersample(W, H, SS, colour_at), W, H)


if __name__ == "__main__":
    main()
