"""What the image scripts share: a PNG writer, the hit tests of a thick line, a rounded rectangle
and a polygon, and the supersampling loop, with only the standard library."""
import struct
import zlib


def png(path, pixels, w, h):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def near_segment(x, y, a, b, half):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    px, py = ax + t * dx, ay + t * dy
    return (x - px) ** 2 + (y - py) ** 2 <= half * half


def in_round_rect(x, y, x0, y0, x1, y1, r):
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_polygon(x, y, pts):
    # Even-odd rule: a ray to the right crosses the outline an odd number of times from inside.
    c = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            c = not c
        j = i
    return c


def premultiplied(samples):
    """Averages RGB or RGBA samples (None is a transparent one) weighting each colour by its
    alpha, so the edges blend into transparency without a dark fringe."""
    acc = [0, 0, 0, 0]
    for col in samples:
        if col is None:
            continue
        a = col[3] if len(col) > 3 else 255
        for i in range(3):
            acc[i] += col[i] * a
        acc[3] += a
    if acc[3] == 0:
        return (0, 0, 0, 0)
    return [round(acc[i] / acc[3]) for i in range(3)] + [round(acc[3] / len(samples))]


def straight(samples):
    """Averages RGBA samples channel by channel, alpha not weighting the colour."""
    n = len(samples)
    return [round(sum(col[i] for col in samples) / n) for i in range(4)]


def opaque_floor(samples):
    """Averages opaque RGB samples, rounding down, into an opaque pixel."""
    n = len(samples)
    return [sum(col[i] for col in samples) // n for i in range(3)] + [255]


def supersample(w, h, ss, colour_at, average=premultiplied):
    """Renders w x h RGBA pixels, each averaged from ss x ss samples of colour_at(x, y) taken at
    the centres of its sub-pixels."""
    out = []
    for py in range(h):
        for px in range(w):
            samples = [colour_at(px + (sx + 0.5) / ss, py + (sy + 0.5) / ss)
                       for sy in range(ss) for sx in range(ss)]
            out.extend(average(samples))
    return out


# Hit tests of shapes for render_scene: each answers whether the point (x, y) lies inside.
def round_rect(x0, y0, x1, y1, r):
    return lambda x, y: in_round_rect(x, y, x0, y0, x1, y1, r)


def polygon(pts):
    return lambda x, y: in_polygon(x, y, pts)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, half):
    return lambda x, y: abs(((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 - r) <= half


def render_scene(w, h, ss, scene):
    """Renders a scene of (hit test, RGBA) pairs painted in order, later over earlier; a point
    no shape covers stays transparent."""
    def colour_at(x, y):
        col = None
        for hit, c in scene:
            if hit(x, y):
                col = c
        return col

    return supersample(w, h, ss, colour_at)
