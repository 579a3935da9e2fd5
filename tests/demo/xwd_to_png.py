#!/usr/bin/env python3
"""Turns an X window dump (xwd -root: a true-colour ZPixmap of 3 or 4 bytes per pixel, each colour
   in a byte of its own) into a PNG file.
   xwd_to_png.py IN.xwd OUT.png"""
import struct
import sys
import zlib


def main(source, target):
    data = open(source, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, version, pixmap_format = fields[0], fields[1], fields[2]
    width, height, byte_order, bits_per_pixel, bytes_per_line = fields[4], fields[5], fields[7], fields[11], fields[12]
    masks, ncolors = fields[14:17], fields[19]
    shifts = [(mask & -mask).bit_length() - 1 for mask in masks]
    # Xvfb's depth 24 says 24 bits per pixel and keeps 4 bytes of each.
    step = bytes_per_line // width if width else 0
    if version != 7 or pixmap_format != 2 or bits_per_pixel < 24 or step not in (3, 4) or any(s % 8 for s in shifts):
        sys.exit("not a true-colour ZPixmap dump of 3 or 4 bytes per pixel")
    # The byte of each colour within a pixel.
    places = [s // 8 if byte_order == 0 else step - 1 - s // 8 for s in shifts]
    pixels = data[header_size + ncolors * 12:]
    rows = bytearray()
    for y in range(height):
        line = pixels[y * bytes_per_line:y * bytes_per_line + width * step]
        row = bytearray(width * 3)
        for channel, place in enumerate(places):
            row[channel::3] = line[place::step]
        rows += b"\0" + row

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b"")
    with open(target, "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
