#!/usr/bin/env python3
"""Draws the program's icons and images as RGBA PNG files.

Standard library only; run it again after changing a drawing:
    /usr/bin/python3 resources/make_icons.py

Every picture is one drawing function in ICONS (written to icon/NAME.png)
or IMAGES (written to NAME.png beside this script), listed as
(name, size, function). A square size is drawn on a 48 x 48 design grid
scaled to the size, so a drawing keeps its look at any size; a (width,
height) size is drawn in pixels. The drawing functions take the canvas.

Two kinds of drawing calls:
- shapes (disc, ring, arc, stroke, polygon, rect, star, text) take design
  coordinates and are anti-aliased; `erase` cuts a shape out again;
- pixel calls (set, fill_rect, frame, pixel_line, pixel_text, badge) place
  whole pixels, for the small 16 x 16 pictures drawn pixel by pixel.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DESIGN = 48

# 3 x 5 pixel letters for pixel_text, one string of three cells per row.
PIXEL_GLYPHS = {
    "B": ["XX.", "X.X", "XX.", "X.X", "XX."],
    "C": [".XX", "X..", "X..", "X..", ".XX"],
    "D": ["XX.", "X.X", "X.X", "X.X", "XX."],
    "E": ["XXX", "X..", "XX.", "X..", "XXX"],
    "F": ["XXX", "X..", "XX.", "X..", "X.."],
    "I": ["XXX", ".X.", ".X.", ".X.", "XXX"],
    "L": ["X..", "X..", "X..", "X..", "XXX"],
    "M": ["X.X", "XXX", "XXX", "X.X", "X.X"],
    "N": ["XX.", "X.X", "X.X", "X.X", "X.X"],
    "O": [".X.", "X.X", "X.X", "X.X", ".X."],
}

# Stroke letters for text: polylines in a box 4 wide and 6 high.
STROKE_GLYPHS = {
    "A": [[(0, 6), (2, 0), (4, 6)], [(0.7, 4), (3.3, 4)]],
    "B": [[(0, 3), (0, 0), (3, 0), (4, 0.8), (4, 2.2), (3, 3), (0, 3), (0, 6), (3, 6), (4, 5.2), (4, 3.8), (3, 3)]],
    "C": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "I": [[(2, 0), (2, 6)], [(1, 0), (3, 0)], [(1, 6), (3, 6)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "O": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    "R": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(2, 3), (4, 6)]],
    "S": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "U": [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)]],
    "V": [[(0, 0), (2, 6), (4, 0)]],
    " ": [],
}


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else clamp01(((px - ax) * dx + (py - ay) * dy) / length2)
    cx, cy = ax + t * dx, ay + t * dy
    return math.hypot(px - cx, py - cy)


class Canvas:
    def __init__(self, width, height, scale):
        self.width = width
        self.height = height
        self.scale = scale  # pixels per design unit
        self.clip = None  # (x0, y0, x1, y1) in design units, or None
        self.pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]

    # ---- pixel calls -------------------------------------------------------
    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill_rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)

    def badge(self, colour):
        """A filled square over the whole canvas with its corner pixels cut off."""
        self.fill_rect(0, 1, self.width - 1, self.height - 2, colour)
        self.fill_rect(1, 0, self.width - 2, self.height - 1, colour)

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            self.set(x, y0, colour)
            self.set(x, y1, colour)
        for y in range(y0, y1 + 1):
            self.set(x0, y, colour)
            self.set(x1, y, colour)

    def pixel_line(self, ax, ay, bx, by, width, colour):
        """Every pixel whose centre lies within width / 2 of the segment."""
        for y in range(self.height):
            for x in range(self.width):
                if segment_distance(x + 0.5, y + 0.5, ax, ay, bx, by) <= width / 2:
                    self.set(x, y, colour)

    def pixel_text(self, word, colour):
        width = 4 * len(word) - 1
        left = (self.width - width) // 2
        top = (self.height - 5) // 2
        for n, letter in enumerate(word):
            for row, cells in enumerate(PIXEL_GLYPHS[letter]):
                for col, cell in enumerate(cells):
                    if cell == "X":
                        self.set(left + 4 * n + col, top + row, colour)

    # ---- anti-aliased shapes -----------------------------------------------
    # Each shape is a signed distance in pixels (negative inside) over a
    # bounding box in design units; a pixel is covered by 0.5 minus the
    # distance at its centre, clamped to 0..1.
    def _paint(self, distance, box, colour, erase=False):
        s = self.scale
        x0, y0, x1, y1 = box
        if self.clip:
            cx0, cy0, cx1, cy1 = self.clip
            x0, y0, x1, y1 = max(x0, cx0), max(y0, cy0), min(x1, cx1), min(y1, cy1)
        for y in range(max(0, int(y0 * s) - 1), min(self.height, int(math.ceil(y1 * s)) + 2)):
            for x in range(max(0, int(x0 * s) - 1), min(self.width, int(math.ceil(x1 * s)) + 2)):
                ux, uy = (x + 0.5) / s, (y + 0.5) / s
                d = distance(ux, uy) * s
                if self.clip:
                    cx0, cy0, cx1, cy1 = self.clip
                    d = max(d, max(cx0 - ux, ux - cx1, cy0 - uy, uy - cy1) * s)
                cover = clamp01(0.5 - d)
                if cover <= 0.0:
                    continue
                if erase:
                    r, g, b, a = self.pixels[y][x]
                    self.pixels[y][x] = (r, g, b, int(round(a * (1.0 - cover))))
                else:
                    self._blend(x, y, colour, cover)

    def _blend(self, x, y, colour, cover):
        sr, sg, sb, sa = colour
        alpha = sa / 255.0 * cover
        dr, dg, db, da = self.pixels[y][x]
        dalpha = da / 255.0
        out = alpha + dalpha * (1.0 - alpha)
        if out <= 0.0:
            return

        def mix(s, d):
            return int(round((s * alpha + d * dalpha * (1.0 - alpha)) / out))

        self.pixels[y][x] = (mix(sr, dr), mix(sg, dg), mix(sb, db), int(round(out * 255)))

    def disc(self, cx, cy, r, colour, erase=False):
        self._paint(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r), colour, erase)

    def ring(self, cx, cy, r, width, colour):
        o = r + width / 2
        self._paint(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2, (cx - o, cy - o, cx + o, cy + o),
                    colour)

    def arc(self, cx, cy, r, width, start, end, colour):
        """A stroked arc with round ends, from angle start to end in degrees,
        clockwise on screen from three o'clock."""
        a0, a1 = math.radians(start), math.radians(end)
        ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (a0, a1)]
        span = (a1 - a0) % (2 * math.pi) or 2 * math.pi

        def distance(x, y):
            angle = (math.atan2(y - cy, x - cx) - a0) % (2 * math.pi)
            if angle <= span:
                return abs(math.hypot(x - cx, y - cy) - r) - width / 2
            return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - width / 2

        o = r + width / 2
        self._paint(distance, (cx - o, cy - o, cx + o, cy + o), colour)

    def stroke(self, points, width, colour, closed=False, erase=False):
        """A polyline of the given width with round ends and joins."""
        if closed:
            points = list(points) + [points[0]]
        segments = list(zip(points, points[1:]))

        def distance(x, y):
            return min(segment_distance(x, y, a[0], a[1], b[0], b[1]) for a, b in segments) - width / 2

        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        h = width / 2
        self._paint(distance, (min(xs) - h, min(ys) - h, max(xs) + h, max(ys) + h), colour, erase)

    def polygon(self, points, colour, erase=False):
        n = len(points)

        def distance(x, y):
            inside = False
            nearest = float("inf")
            for i in range(n):
                ax, ay = points[i]
                bx, by = points[(i + 1) % n]
                nearest = min(nearest, segment_distance(x, y, ax, ay, bx, by))
                if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                    inside = not inside
            return -nearest if inside else nearest

        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self._paint(distance, (min(xs), min(ys), max(xs), max(ys)), colour, erase)

    def rect(self, x0, y0, x1, y1, colour, radius=0.0, erase=False):
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

        def distance(x, y):
            qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
            return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius

        self._paint(distance, (x0, y0, x1, y1), colour, erase)

    def rect_outline(self, x0, y0, x1, y1, width, colour, radius=0.0):
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

        def distance(x, y):
            qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
            d = math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius
            return abs(d) - width / 2

        h = width / 2
        self._paint(distance, (x0 - h, y0 - h, x1 + h, y1 + h), colour)

    def star(self, cx, cy, r, colour, turn=0.0):
        points = []
        for i in range(10):
            radius = r if i % 2 == 0 else r * 0.4
            a = math.radians(-90 + turn + i * 36)
            points.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
        self.polygon(points, colour)

    def text(self, word, cx, cy, height, width, colour):
        """Stroke letters of the given height, centred on (cx, cy)."""
        unit = height / 6.0
        advance = 5.6 * unit
        left = cx - (advance * len(word) - 1.6 * unit) / 2
        top = cy - height / 2
        for n, letter in enumerate(word):
            for line in STROKE_GLYPHS[letter]:
                self.stroke([(left + n * advance + x * unit, top + y * unit) for x, y in line], width, colour)

    def png(self):
        raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *p) for p in row) for row in self.pixels)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


WHITE = (255, 255, 255, 255)
GREEN = (46, 158, 62, 255)
RED = (208, 48, 48, 255)
GREY = (128, 128, 128, 255)
LIGHT_GREY = (185, 185, 185, 255)
DARK = (60, 60, 60, 255)
YELLOW = (240, 190, 30, 255)
BLUE = (40, 110, 200, 255)
LIGHT_BLUE = (200, 225, 250, 255)
ORANGE = (235, 130, 30, 255)
PAPER = (250, 250, 250, 255)


# ---- the 16 x 16 pixel pictures --------------------------------------------
def word_picture(label, colour):
    def draw(c):
        c.badge(colour)
        c.pixel_text(label, WHITE)
    return draw


def pixel_tick(c, colour):
    c.pixel_line(3.0, 8.5, 6.5, 12.0, 2.2, colour)
    c.pixel_line(6.5, 12.0, 13.0, 4.0, 2.2, colour)


def check_box(with_tick):
    def draw(c):
        c.fill_rect(2, 2, 13, 13, WHITE)
        c.frame(1, 1, 14, 14, DARK if with_tick else GREY)
        if with_tick:
            pixel_tick(c, GREEN)
    return draw


def warning2(c):
    for y in range(1, 15):
        half = (y - 1) * 7 // 13
        c.fill_rect(7 - half, y, 8 + half, y, YELLOW)
    c.fill_rect(7, 5, 8, 10, DARK)
    c.fill_rect(7, 12, 8, 13, DARK)


# ---- drawn pictures ----------------------------------------------------------
def check(c):
    c.stroke([(9, 25), (19, 35), (39, 13)], 6, GREEN)


def close(c):
    c.stroke([(11, 11), (37, 37)], 7, RED)
    c.stroke([(37, 11), (11, 37)], 7, RED)


ICONS = [
    ("word-bi", 16, word_picture("BI", (40, 100, 200, 255))),
    ("word-bo", 16, word_picture("BO", (220, 120, 20, 255))),
    ("word-led", 16, word_picture("LED", (30, 150, 90, 255))),
    ("word-func", 16, word_picture("FN", (130, 60, 180, 255))),
    ("word-comm", 16, word_picture("CM", (20, 140, 160, 255))),
    ("check", 48, check),
    ("close", 32, close),
    ("checked", 16, check_box(True)),
    ("uncheck", 16, check_box(False)),
    ("warning2", 16, warning2),
]

IMAGES = []


def render(size, draw):
    if isinstance(size, tuple):
        canvas = Canvas(size[0], size[1], 1.0)
    else:
        canvas = Canvas(size, size, size / DESIGN)
    draw(canvas)
    return canvas.png()


def write_all(entries, folder):
    os.makedirs(folder, exist_ok=True)
    for name, size, draw in entries:
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(render(size, draw))


def main():
    write_all(ICONS, os.path.join(HERE, "icon"))
    write_all(IMAGES, HERE)


if __name__ == "__main__":
    main()
