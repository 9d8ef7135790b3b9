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


# ---- helpers of the drawn pictures ------------------------------------------
def shade(colour, factor):
    r, g, b, a = colour
    return (int(r * factor), int(g * factor), int(b * factor), a)


def round_badge(c, colour):
    c.disc(24, 24, 22, colour)
    c.ring(24, 24, 21.5, 1.5, shade(colour, 0.8))


def arrow(c, x0, y0, x1, y1, width, head, colour):
    """A straight arrow from (x0, y0) to its point at (x1, y1)."""
    length = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / length, (y1 - y0) / length
    bx, by = x1 - ux * head, y1 - uy * head
    c.stroke([(x0, y0), (bx, by)], width, colour)
    c.polygon([(x1 + ux, y1 + uy), (bx - uy * head * 0.8, by + ux * head * 0.8),
               (bx + uy * head * 0.8, by - ux * head * 0.8)], colour)


def tray(c, colour):
    c.stroke([(6, 30), (6, 42), (42, 42), (42, 30)], 4, colour)


def document(c, x0, y0, x1, y1, lines=0):
    c.rect(x0, y0, x1, y1, PAPER, 2)
    c.rect_outline(x0, y0, x1, y1, 2.5, GREY, 2)
    for i in range(lines):
        y = y0 + 8 + i * 6
        c.stroke([(x0 + 5, y), (x1 - 5 - (i % 2) * 5, y)], 2.2, LIGHT_GREY)


def magnifier(c, colour):
    c.disc(20, 20, 12, (210, 230, 250, 200))
    c.ring(20, 20, 12, 4.5, colour)
    c.stroke([(29, 29), (42, 42)], 7, colour)


def gear(c, cx, cy, r, colour):
    for i in range(8):
        a = math.radians(i * 45)
        ux, uy = math.cos(a), math.sin(a)
        vx, vy = -uy, ux
        w = r * 0.22
        points = [(cx + ux * r * 0.7 + vx * w, cy + uy * r * 0.7 + vy * w),
                  (cx + ux * r + vx * w * 0.8, cy + uy * r + vy * w * 0.8),
                  (cx + ux * r - vx * w * 0.8, cy + uy * r - vy * w * 0.8),
                  (cx + ux * r * 0.7 - vx * w, cy + uy * r * 0.7 - vy * w)]
        c.polygon(points, colour)
    c.disc(cx, cy, r * 0.78, colour)
    c.disc(cx, cy, r * 0.32, colour, erase=True)


def circular_arrow(c, cx, cy, r, width, start, end, colour, head):
    """An arc from start to end (degrees, clockwise) with a head at the end."""
    c.arc(cx, cy, r, width, start, end, colour)
    a = math.radians(end)
    px, py = cx + r * math.cos(a), cy + r * math.sin(a)
    tx, ty = -math.sin(a), math.cos(a)  # direction of travel
    nx, ny = math.cos(a), math.sin(a)
    c.polygon([(px + tx * head * 1.1, py + ty * head * 1.1), (px + nx * head, py + ny * head),
               (px - nx * head, py - ny * head)], colour)


# ---- message icons (48 x 48) ---------------------------------------------------
def success(c):
    round_badge(c, GREEN)
    c.stroke([(13, 25), (21, 33), (35, 16)], 5, WHITE)


def failure(c):
    round_badge(c, RED)
    c.stroke([(16, 16), (32, 32)], 5, WHITE)
    c.stroke([(32, 16), (16, 32)], 5, WHITE)


def warning(c):
    corners = [(24, 5), (44, 41), (4, 41)]
    c.polygon(corners, YELLOW)
    c.stroke(corners, 4, YELLOW, closed=True)
    c.stroke(corners, 1.2, shade(YELLOW, 0.75), closed=True)
    c.stroke([(24, 17), (24, 29)], 4.5, DARK)
    c.disc(24, 35.5, 2.6, DARK)


def question(c):
    round_badge(c, BLUE)
    c.arc(24, 19, 7, 4.5, 180, 60, WHITE)
    end = (24 + 7 * math.cos(math.radians(60)), 19 + 7 * math.sin(math.radians(60)))
    c.stroke([end, (24, 28), (24, 30)], 4.5, WHITE)
    c.disc(24, 36.5, 2.8, WHITE)


def about(c):
    round_badge(c, BLUE)
    c.disc(24, 14, 3.2, WHITE)
    c.stroke([(24, 21), (24, 36)], 5, WHITE)


def check(c):
    c.stroke([(9, 25), (19, 35), (39, 13)], 6, GREEN)


# ---- the other icons ---------------------------------------------------------
def letters_badge(label, colour):
    def draw(c):
        c.rect(4, 8, 44, 40, colour, 6)
        c.text(label, 24, 24, 18, 3.6, WHITE)
    return draw


def flag_chinese(c):
    c.rect(3, 9, 45, 39, (222, 41, 16, 255))
    yellow = (255, 222, 0, 255)
    c.star(12, 17, 5.5, yellow)
    for x, y, turn in ((20, 11, 20), (23, 15, 45), (23, 20, 0), (20, 24, 20)):
        c.star(x, y, 2, yellow, turn)


def flag_english(c):
    c.clip = (3, 9, 45, 39)
    red = (200, 16, 46, 255)
    c.rect(3, 9, 45, 39, (1, 33, 105, 255))
    c.stroke([(3, 9), (45, 39)], 6, WHITE)
    c.stroke([(45, 9), (3, 39)], 6, WHITE)
    c.stroke([(3, 9), (45, 39)], 2, red)
    c.stroke([(45, 9), (3, 39)], 2, red)
    c.rect(20, 9, 28, 39, WHITE)
    c.rect(3, 20, 45, 28, WHITE)
    c.rect(21.5, 9, 26.5, 39, red)
    c.rect(3, 21.5, 45, 26.5, red)
    c.clip = None


def flag_russian(c):
    c.rect(3, 9, 45, 19, WHITE)
    c.rect(3, 19, 45, 29, (0, 57, 166, 255))
    c.rect(3, 29, 45, 39, (213, 43, 30, 255))
    c.rect_outline(3, 9, 45, 39, 1, LIGHT_GREY)


def usb(c):
    colour = (50, 70, 110, 255)
    c.stroke([(24, 10), (24, 38)], 3.5, colour)
    c.polygon([(24, 3), (30, 12), (18, 12)], colour)
    c.disc(24, 40, 4.5, colour)
    c.stroke([(24, 32), (13, 24), (13, 19)], 3.5, colour)
    c.disc(13, 16, 3.5, colour)
    c.stroke([(24, 27), (35, 19), (35, 15)], 3.5, colour)
    c.rect(31.5, 9, 38.5, 16, colour)


def all_directions(c):
    arrow(c, 15, 42, 15, 6, 4.5, 9, BLUE)
    arrow(c, 33, 6, 33, 42, 4.5, 9, GREEN)


def analog(c):
    c.rect(4, 6, 44, 42, PAPER, 3)
    c.rect_outline(4, 6, 44, 42, 2.5, GREY, 3)
    for x in (14, 24, 34):
        c.stroke([(x, 9), (x, 39)], 1, LIGHT_GREY)
    c.stroke([(7, 24), (41, 24)], 1, LIGHT_GREY)
    wave = [(8 + i, 24 - 11 * math.sin((i / 32.0) * 2 * math.pi)) for i in range(0, 33)]
    c.stroke(wave, 3, BLUE)


def chevron(up, colour):
    def draw(c):
        if up:
            c.stroke([(11, 31), (24, 18), (37, 31)], 6, colour)
        else:
            c.stroke([(11, 18), (24, 31), (37, 18)], 6, colour)
    return draw


def auto_scroll(c):
    for i, length in enumerate((24, 18, 24, 14)):
        y = 8 + i * 9
        c.stroke([(5, y), (5 + length, y)], 3, GREY)
    arrow(c, 38, 6, 38, 43, 4.5, 9, BLUE)


def clear(c):
    body = (120, 120, 120, 255)
    c.rect(8, 8, 40, 13, body, 1.5)
    c.rect(19, 4, 29, 9, body, 1.5)
    c.polygon([(11, 15), (37, 15), (34, 44), (14, 44)], body)
    for x in (18, 24, 30):
        c.stroke([(x, 20), (x, 39)], 2.5, (230, 230, 230, 255))


def close(c):
    c.stroke([(11, 11), (37, 37)], 7, RED)
    c.stroke([(37, 11), (11, 37)], 7, RED)


def close_dock(c):
    colour = (90, 90, 90, 255)
    c.stroke([(15, 15), (33, 33)], 4.5, colour)
    c.stroke([(33, 15), (15, 33)], 4.5, colour)


def plug_pair(gap, colour):
    def draw(c):
        left = 24 - gap / 2
        right = 24 + gap / 2
        c.stroke([(1, 24), (left - 14, 24)], 4, colour)
        c.rect(left - 15, 15, left - 3, 33, colour, 3)
        c.stroke([(left - 4, 19), (left + 3, 19)], 3.5, colour)
        c.stroke([(left - 4, 29), (left + 3, 29)], 3.5, colour)
        c.rect(right + 3, 13, right + 16, 35, colour, 3)
        c.rect(right + 2, 17, right + 6, 21, WHITE, erase=True)
        c.rect(right + 2, 27, right + 6, 31, WHITE, erase=True)
        c.stroke([(right + 15, 24), (47, 24)], 4, colour)
        if gap > 6:
            for dy in (-7, 0, 7):
                c.stroke([(24, 24 + dy * 1.3), (24, 24 + dy * 1.3)], 2.5, ORANGE)
    return draw


def connection(c):
    nodes = [(24, 10), (10, 36), (38, 36)]
    for i in range(3):
        c.stroke([nodes[i], nodes[(i + 1) % 3]], 3, GREY)
    for x, y in nodes:
        c.disc(x, y, 7, BLUE)
        c.disc(x, y, 3, WHITE)


def copy(c):
    document(c, 6, 4, 30, 34)
    document(c, 18, 14, 42, 44, 4)


def ethernet(c):
    colour = (70, 80, 95, 255)
    c.polygon([(6, 10), (42, 10), (42, 34), (33, 34), (33, 41), (15, 41), (15, 34), (6, 34)], colour)
    c.rect(10, 14, 38, 30, (30, 35, 45, 255))
    for i in range(8):
        x = 13 + i * 3.1
        c.stroke([(x, 15), (x, 21)], 1.6, (230, 190, 60, 255))


def ethernet2(c):
    body = (60, 120, 190, 255)
    c.rect(12, 4, 36, 28, body, 3)
    c.rect(17, 4, 31, 10, (240, 240, 240, 255))
    for i in range(5):
        x = 19 + i * 2.5
        c.stroke([(x, 5), (x, 9)], 1.2, (220, 170, 40, 255))
    c.rect(19, 28, 29, 33, shade(body, 0.8))
    c.stroke([(24, 33), (24, 38), (14, 44)], 4, DARK)


def export(c):
    document(c, 4, 4, 30, 44, 4)
    arrow(c, 22, 26, 45, 26, 4.5, 8, GREEN)


def factory_reset(c):
    colour = (95, 100, 115, 255)
    c.polygon([(4, 44), (4, 24), (14, 18), (14, 24), (24, 18), (24, 24), (34, 18), (34, 10), (41, 10), (41, 44)],
              colour)
    for x in (9, 19, 29):
        c.rect(x, 30, x + 5, 36, WHITE, erase=True)
    circular_arrow(c, 12, 10, 6.5, 3, 330, 200, ORANGE, 4)


def fault(c):
    bolt = [(29, 2), (9, 27), (22, 27), (17, 46), (39, 18), (26, 18), (33, 2)]
    c.polygon(bolt, (250, 170, 30, 255))
    c.stroke(bolt, 1.5, (190, 90, 10, 255), closed=True)


def find(c):
    magnifier(c, (70, 90, 120, 255))


def font(c):
    c.text("A", 24, 24, 34, 5, DARK)
    c.stroke([(8, 45), (40, 45)], 2.5, BLUE)


def font_size(c):
    c.text("A", 17, 26, 30, 4.5, DARK)
    c.text("A", 38, 32, 16, 3, DARK)
    arrow(c, 38, 18, 38, 4, 2.5, 5, BLUE)


def information(c):
    document(c, 6, 3, 36, 44, 5)
    c.disc(35, 35, 10, BLUE)
    c.disc(35, 30.5, 1.8, WHITE)
    c.stroke([(35, 34.5), (35, 40)], 3, WHITE)


def logs(c):
    c.rect(10, 4, 40, 44, (245, 240, 220, 255), 3)
    c.rect_outline(10, 4, 40, 44, 2.5, (150, 130, 90, 255), 3)
    for y in (10, 18, 26, 34):
        c.ring(10, y, 2.5, 1.8, DARK)
    for i in range(5):
        y = 12 + i * 6
        c.stroke([(17, y), (34 - (i % 2) * 6, y)], 2, GREY)


def manual(c):
    cover = (45, 95, 170, 255)
    c.rect(14, 37, 40, 44, PAPER, 1)
    c.rect_outline(14, 37, 40, 44, 1.5, GREY, 1)
    c.rect(9, 3, 40, 39, cover, 3)
    c.stroke([(14, 5), (14, 37)], 2, shade(cover, 0.7))
    c.rect(19, 11, 35, 17, WHITE, 1)
    c.disc(9, 40, 5, cover)
    c.rect(9, 36, 14, 45, cover)


def model(c):
    body = (55, 60, 70, 255)
    for i in range(4):
        p = 14 + i * 6.5
        c.stroke([(p, 5), (p, 43)], 3, (170, 170, 175, 255))
        c.stroke([(5, p), (43, p)], 3, (170, 170, 175, 255))
    c.rect(10, 10, 38, 38, body, 3)
    c.disc(16, 16, 2.5, (150, 150, 155, 255))


def parse(c):
    for i, length in enumerate((20, 14, 20, 10)):
        y = 9 + i * 9
        c.stroke([(4, y), (4 + length, y)], 3.5, GREY)
    c.polygon([(28, 12), (45, 24), (28, 36)], GREEN)


def password(c):
    gold = (225, 170, 40, 255)
    c.arc(24, 18, 9, 4.5, 180, 0, GREY)
    c.stroke([(15, 18), (15, 23)], 4.5, GREY)
    c.stroke([(33, 18), (33, 23)], 4.5, GREY)
    c.rect(9, 21, 39, 44, gold, 4)
    c.disc(24, 30, 3.5, WHITE, erase=True)
    c.stroke([(24, 31), (24, 37)], 3, WHITE, erase=True)


def receive(c):
    tray(c, GREY)
    arrow(c, 24, 3, 24, 35, 5, 9, GREEN)


def send(c):
    tray(c, GREY)
    arrow(c, 24, 36, 24, 3, 5, 9, BLUE)


def refresh(c):
    circular_arrow(c, 24, 24, 15, 5, 300, 210, (40, 150, 90, 255), 7)


def reset(c):
    colour = (220, 90, 30, 255)
    c.arc(24, 26, 15, 5, 300, 240, colour)
    c.stroke([(24, 6), (24, 24)], 5, colour)


def save(c):
    body = (45, 95, 170, 255)
    c.polygon([(5, 5), (37, 5), (43, 11), (43, 43), (5, 43)], body)
    c.rect(12, 5, 34, 17, (225, 230, 240, 255))
    c.rect(27, 7, 31, 15, body)
    c.rect(11, 25, 37, 43, PAPER, 1)
    for y in (31, 37):
        c.stroke([(15, y), (33, y)], 1.6, LIGHT_GREY)


def select_all(c):
    c.rect(9, 9, 39, 39, (80, 150, 230, 110))
    for i in range(6):
        a, b = 5 + i * 7, 5 + i * 7 + 4
        for points in (((a, 5), (b, 5)), ((a, 43), (b, 43)), ((5, a), (5, b)), ((43, a), (43, b))):
            c.stroke(list(points), 2.5, DARK)
    for y in (17, 24, 31):
        c.stroke([(14, y), (34, y)], 2.5, BLUE)


def settings(c):
    gear(c, 24, 24, 20, (105, 110, 120, 255))


def grip(dots_across):
    def draw(c):
        for i in range(3):
            offset = c.width / 2 + (i - 1) * 6 if dots_across else c.width / 2
            other = c.height / 2 if dots_across else c.height / 2 + (i - 1) * 6
            x, y = (offset, other)
            c.disc(x, y, 1.4, (140, 140, 140, 255))
    return draw


def start_finding(c):
    round_badge(c, GREEN)
    c.polygon([(18, 13), (36, 24), (18, 35)], WHITE)


def stop_finding(c):
    round_badge(c, RED)
    c.rect(15, 15, 33, 33, WHITE, 2)


def stop_refresh(c):
    colour = (40, 150, 90, 255)
    c.rect(12, 8, 20, 40, colour, 2)
    c.rect(28, 8, 36, 40, colour, 2)


def time_clock(c):
    c.disc(24, 24, 20, PAPER)
    c.ring(24, 24, 19, 4, (60, 90, 140, 255))
    for i in range(12):
        a = math.radians(i * 30)
        inner = 13 if i % 3 == 0 else 14.5
        c.stroke([(24 + inner * math.cos(a), 24 + inner * math.sin(a)),
                  (24 + 16 * math.cos(a), 24 + 16 * math.sin(a))], 1.6, GREY)
    c.stroke([(24, 24), (24, 12)], 3, DARK)
    c.stroke([(24, 24), (32, 29)], 3, DARK)
    c.disc(24, 24, 2.2, RED)


def upgrade(c):
    c.rect(6, 36, 42, 44, (105, 110, 120, 255), 2)
    c.polygon([(24, 3), (40, 19), (30, 19), (30, 33), (18, 33), (18, 19), (8, 19)], GREEN)


def yaban(c):
    c.rect(4, 13, 44, 35, (46, 158, 62, 255), 11)
    c.disc(33, 24, 8, WHITE)
    c.rect(10, 20, 20, 28, (255, 255, 255, 160), 4)


def zoom(plus):
    def draw(c):
        magnifier(c, (70, 90, 120, 255))
        c.stroke([(14, 20), (26, 20)], 3.5, DARK)
        if plus:
            c.stroke([(20, 14), (20, 26)], 3.5, DARK)
    return draw


def logo(c):
    red = (200, 30, 45, 255)
    c.rect(8, 10, 88, 90, red, 14)
    c.stroke([(24, 28), (72, 28)], 9, WHITE)
    c.stroke([(48, 28), (48, 76)], 9, WHITE)
    c.polygon([(64, 40), (54, 60), (62, 60), (56, 80), (74, 54), (66, 54), (72, 40)], (255, 210, 60, 255))
    c.text("TARVINEL", 210, 36, 30, 5, (40, 45, 55, 255))
    c.text("ELECTRIC", 210, 74, 22, 4, red)


# ---- the measurement and binary output pages ---------------------------------
def value_protect(c):
    shield = [(24, 4), (41, 10), (41, 24), (24, 44), (7, 24), (7, 10)]
    c.polygon(shield, BLUE)
    c.stroke(shield, 2, shade(BLUE, 0.75), closed=True)
    c.polygon([(27, 10), (16, 27), (23, 27), (20, 38), (32, 21), (25, 21), (29, 10)], YELLOW)


def value_measure(c):
    c.disc(24, 26, 20, PAPER)
    c.arc(24, 26, 16, 4, 160, 250, GREEN)
    c.arc(24, 26, 16, 4, 250, 310, YELLOW)
    c.arc(24, 26, 16, 4, 310, 20, RED)
    c.ring(24, 26, 20, 2, GREY)
    c.stroke([(24, 26), (34, 14)], 3, DARK)
    c.disc(24, 26, 3.5, DARK)
    c.rect(17, 35, 31, 40, DARK, 1)


def value_pulse(c):
    c.rect(4, 6, 44, 42, PAPER, 3)
    c.rect_outline(4, 6, 44, 42, 2.5, GREY, 3)
    c.stroke([(8, 32), (13, 32), (13, 14), (20, 14), (20, 32), (27, 32), (27, 14), (34, 14), (34, 32), (40, 32)],
             3, ORANGE)
    c.stroke([(8, 37), (40, 37)], 1.5, LIGHT_GREY)


def switch(c):
    c.stroke([(4, 34), (12, 34)], 3.5, DARK)
    c.stroke([(36, 34), (44, 34)], 3.5, DARK)
    c.disc(13, 34, 4.5, DARK)
    c.disc(35, 34, 4.5, DARK)
    c.disc(35, 34, 2, PAPER)
    c.stroke([(13, 34), (34, 14)], 4, GREEN)
    c.disc(34, 14, 3, GREEN)


def kaichu_chuandong(c):
    c.rect(4, 10, 24, 38, ORANGE, 3)
    for y in (16, 22, 28):
        c.stroke([(9, y), (19, y + 4)], 2, WHITE)
    c.stroke([(24, 16), (30, 16)], 2.5, DARK)
    c.stroke([(24, 32), (30, 32)], 2.5, DARK)
    c.stroke([(30, 16), (36, 26)], 2.5, DARK)
    arrow(c, 30, 32, 45, 32, 3, 6, GREEN)


# ---- the records, binary input and links pages -------------------------------
def device_box(c, colour):
    c.rect(6, 31, 42, 44, colour, 2.5)
    for x in (12, 18):
        c.disc(x, 37.5, 2, GREEN)
    c.stroke([(26, 37.5), (36, 37.5)], 2.5, LIGHT_GREY)


def upload(c):
    device_box(c, DARK)
    arrow(c, 24, 27, 24, 3, 6, 10, GREEN)


def download(c):
    device_box(c, DARK)
    arrow(c, 24, 3, 24, 27, 6, 10, BLUE)


def bullet_list(c):
    for i in range(4):
        y = 9 + i * 10
        c.disc(8, y, 3, BLUE)
        c.stroke([(16, y), (42 - (i % 2) * 8, y)], 3.5, GREY)


def rename(c):
    c.rect(3, 14, 45, 34, PAPER, 3)
    c.rect_outline(3, 14, 45, 34, 2.5, GREY, 3)
    c.text("AB", 16, 24, 10, 2.4, DARK)
    c.stroke([(31, 18), (31, 30)], 2.2, BLUE)
    c.stroke([(28, 18), (34, 18)], 2, BLUE)
    c.stroke([(28, 30), (34, 30)], 2, BLUE)


def chevron_side(left, colour):
    def draw(c):
        if left:
            c.stroke([(30, 11), (17, 24), (30, 37)], 6, colour)
        else:
            c.stroke([(18, 11), (31, 24), (18, 37)], 6, colour)
    return draw


def report_trip(c):
    document(c, 6, 3, 36, 44, 5)
    c.polygon([(37, 16), (26, 33), (33, 33), (29, 46), (44, 27), (36, 27), (41, 16)], RED)


def report_supervision(c):
    document(c, 6, 3, 36, 44, 5)
    c.disc(35, 34, 10, GREEN)
    c.stroke([(30, 34), (34, 38), (40, 30)], 3, WHITE)


def report_soe(c):
    document(c, 6, 3, 36, 44, 0)
    c.stroke([(10, 14), (16, 14), (16, 8), (24, 8), (24, 14), (32, 14)], 2.5, ORANGE)
    c.stroke([(10, 26), (20, 26), (20, 20), (28, 20), (28, 26), (32, 26)], 2.5, BLUE)
    c.stroke([(10, 38), (13, 38), (13, 32), (22, 32), (22, 38), (32, 38)], 2.5, GREEN)


def report_log(c):
    document(c, 6, 3, 36, 44, 5)
    c.disc(35, 34, 10, PAPER)
    c.ring(35, 34, 9, 2.5, BLUE)
    c.stroke([(35, 28.5), (35, 34), (39, 36.5)], 2.5, DARK)


def link_plates(c):
    for i, on in enumerate((True, False, True)):
        y = 8 + i * 16
        c.rect(4, y - 5, 44, y + 5, (235, 235, 235, 255), 5)
        c.rect_outline(4, y - 5, 44, y + 5, 1.5, GREY, 5)
        c.disc(34 if on else 14, y, 4, GREEN if on else RED)

# ---- settings pages ------------------------------------------------------------




def swap(c):
    arrow(c, 6, 16, 42, 16, 4.5, 8, BLUE)
    arrow(c, 42, 32, 6, 32, 4.5, 8, ORANGE)


def open_folder(c):
    folder = (230, 170, 40, 255)
    c.polygon([(4, 10), (18, 10), (22, 15), (40, 15), (40, 40), (4, 40)], shade(folder, 0.85))
    c.polygon([(10, 21), (46, 21), (39, 40), (4, 40)], folder)




def small_gear(c, colour=(105, 110, 120, 255)):
    c.disc(35, 35, 12, WHITE)
    gear(c, 35, 35, 10.5, colour)


def settings_management(c):
    shield = [(20, 3), (36, 9), (36, 22), (20, 38), (4, 22), (4, 9)]
    c.polygon(shield, BLUE)
    c.stroke(shield, 1.5, shade(BLUE, 0.75), closed=True)
    c.stroke([(12, 19), (18, 25), (28, 13)], 3.5, WHITE)
    small_gear(c)


def settings_device(c):
    c.rect(4, 4, 32, 40, (85, 95, 110, 255), 3)
    c.rect(8, 8, 28, 18, (150, 220, 160, 255), 1)
    for y in (24, 30):
        c.disc(11, y, 2, RED)
        c.stroke([(16, y), (26, y)], 2, LIGHT_GREY)
    small_gear(c)


def settings_system(c):
    c.rect(3, 5, 41, 31, DARK, 3)
    c.rect(6, 8, 38, 28, LIGHT_BLUE, 1)
    c.stroke([(16, 36), (28, 36)], 4, DARK)
    for x, y in ((12, 14), (22, 20), (30, 14)):
        c.stroke([(x, 11), (x, 25)], 1.5, GREY)
        c.disc(x, y, 2.6, BLUE)
    small_gear(c)


def led(c):
    c.stroke([(18, 30), (18, 45)], 3, GREY)
    c.stroke([(30, 30), (30, 40)], 3, GREY)
    c.rect(10, 26, 38, 31, shade(RED, 0.7), 1)
    c.polygon([(13, 27)] + [(24 + 11 * math.cos(math.radians(a)), 17 + 11 * math.sin(math.radians(a)))
                            for a in range(180, 361, 15)] + [(35, 27)], RED)
    c.disc(20, 13, 3, (255, 200, 200, 220))


def settings_factory(c):
    colour = (95, 100, 115, 255)
    c.polygon([(3, 40), (3, 22), (12, 16), (12, 22), (21, 16), (21, 22), (30, 16), (30, 6), (36, 6), (36, 40)],
              colour)
    for x in (7, 16, 25):
        c.rect(x, 27, x + 4, 32, WHITE, erase=True)
    small_gear(c, ORANGE)


# ---- the fault-record page ---------------------------------------------------
def comtrade(c):
    """A record file: three phase waves on a sheet."""
    document(c, 5, 3, 43, 45)
    for shift, colour in ((0.0, YELLOW), (1 / 3.0, GREEN), (2 / 3.0, RED)):
        wave = [(9 + i, 24 - 10 * math.sin((i / 30.0 + shift) * 2 * math.pi)) for i in range(0, 31)]
        c.stroke(wave, 2.2, colour)


def analog_data(c):
    """The device's records: bars over an axis, the newest a fault."""
    c.stroke([(6, 4), (6, 42), (44, 42)], 3, DARK)
    for x, top in ((13, 30), (21, 22), (29, 26)):
        c.rect(x - 3, top, x + 3, 39, BLUE, 1)
    c.rect(34, 12, 40, 39, ORANGE, 1)


# ---- the waveform viewer -------------------------------------------------------
WAVE_BLUE = (30, 110, 190, 255)


def wave_line(c, x0, x1, y, amplitude, colour, width=2.5):
    points = [(x0 + (x1 - x0) * i / 24, y - amplitude * math.sin(2 * math.pi * i / 24 * 1.5)) for i in range(25)]
    c.stroke(points, width, colour)


def move_to_start(c):
    c.rect(8, 10, 13, 38, WAVE_BLUE, 1)
    c.polygon([(40, 10), (40, 38), (16, 24)], WAVE_BLUE)


def move_to_end(c):
    c.rect(35, 10, 40, 38, WAVE_BLUE, 1)
    c.polygon([(8, 10), (8, 38), (32, 24)], WAVE_BLUE)


def step_backward(c):
    arrow(c, 42, 24, 6, 24, 6, 12, GREEN)


def step_forward(c):
    arrow(c, 6, 24, 42, 24, 6, 12, GREEN)


def full_view(c):
    for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        cx, cy = 24 - sx * 18, 24 - sy * 16
        c.stroke([(cx, cy + sy * 8), (cx, cy), (cx + sx * 8, cy)], 3.5, DARK)
    wave_line(c, 12, 36, 24, 7, RED)


def sort_channels(c):
    for y, length in ((12, 18), (24, 14), (36, 10)):
        c.stroke([(6, y), (6 + length, y)], 4, DARK)
    arrow(c, 34, 40, 34, 8, 4, 8, WAVE_BLUE)
    arrow(c, 42, 8, 42, 40, 4, 8, ORANGE)


def waveform_settings(c):
    gear(c, 30, 30, 16, (105, 110, 120, 255))
    c.rect(3, 4, 29, 22, PAPER, 2)
    c.rect_outline(3, 4, 29, 22, 2, GREY, 2)
    wave_line(c, 6, 26, 13, 5, RED, 2)


def drag_handle(c):
    c.rect(6, 6, 42, 42, (235, 240, 248, 255), 5)
    for y in (15, 24, 33):
        c.stroke([(13, y), (35, y)], 4, WAVE_BLUE)
# ---- the upgrade window --------------------------------------------------------
def burn_chip(c):
    body = (55, 60, 70, 255)
    for i in range(4):
        p = 14 + i * 6.5
        c.stroke([(p, 4), (p, 10)], 2.6, GREY)
        c.stroke([(p, 38), (p, 44)], 2.6, GREY)
        c.stroke([(4, p), (10, p)], 2.6, GREY)
        c.stroke([(38, p), (44, p)], 2.6, GREY)
    c.rect(9, 9, 39, 39, body, 3)
    c.disc(14.5, 14.5, 1.8, LIGHT_GREY)
    c.polygon([(27, 12), (16, 27), (23, 27), (20, 37), (32, 21), (25, 21), (29, 12)], YELLOW)
    c.stroke([(27, 12), (16, 27), (23, 27), (20, 37), (32, 21), (25, 21), (29, 12)], 1.2, ORANGE, closed=True)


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
    ("success", 48, success),
    ("failure", 48, failure),
    ("warning", 48, warning),
    ("question", 48, question),
    ("about", 48, about),
    ("BI", 32, letters_badge("BI", (40, 100, 200, 255))),
    ("BO", 32, letters_badge("BO", (220, 120, 20, 255))),
    ("Chinese", 32, flag_chinese),
    ("English", 32, flag_english),
    ("Russian", 32, flag_russian),
    ("USB", 32, usb),
    ("all", 32, all_directions),
    ("analog", 32, analog),
    ("arrow-down", 32, chevron(False, (70, 70, 70, 255))),
    ("arrow-down-disabled", 32, chevron(False, (190, 190, 190, 255))),
    ("arrow-up", 32, chevron(True, (70, 70, 70, 255))),
    ("auto-scroll", 32, auto_scroll),
    ("clear", 32, clear),
    ("close-dock", 32, close_dock),
    ("connect", 32, plug_pair(0, (40, 150, 70, 255))),
    ("connection", 32, connection),
    ("copy", 32, copy),
    ("disconnect", 32, plug_pair(12, (200, 60, 50, 255))),
    ("ethernet", 32, ethernet),
    ("ethernet2", 32, ethernet2),
    ("export", 32, export),
    ("factory-reset", 32, factory_reset),
    ("fault", 32, fault),
    ("find", 32, find),
    ("font", 32, font),
    ("font-size", 32, font_size),
    ("information", 32, information),
    ("logs", 32, logs),
    ("manual", 32, manual),
    ("model", 32, model),
    ("parse", 32, parse),
    ("password", 32, password),
    ("receive", 32, receive),
    ("refresh", 32, refresh),
    ("reset", 32, reset),
    ("save", 32, save),
    ("select-all", 32, select_all),
    ("send", 32, send),
    ("settings", 32, settings),
    ("splitter-horizontal", (6, 30), grip(False)),
    ("splitter-vertical", (30, 6), grip(True)),
    ("start-finding", 48, start_finding),
    ("stop-finding", 48, stop_finding),
    ("stop-refresh", 32, stop_refresh),
    ("time", 32, time_clock),
    ("upgrade", 32, upgrade),
    ("yaban", 32, yaban),
    ("zoom-in", 32, zoom(True)),
    ("zoom-out", 32, zoom(False)),
    ("value-protect", 32, value_protect),
    ("value-measure", 32, value_measure),
    ("value-pulse", 32, value_pulse),
    ("switch", 32, switch),
    ("kaichu-chuandong", 32, kaichu_chuandong),
    ("upload", 32, upload),
    ("download", 32, download),
    ("list", 32, bullet_list),
    ("rename", 32, rename),
    ("prev", 32, chevron_side(True, (70, 70, 70, 255))),
    ("next", 32, chevron_side(False, (70, 70, 70, 255))),
    ("report-tiaozha", 32, report_trip),
    ("report-zijian", 32, report_supervision),
    ("report-yaoxin", 32, report_soe),
    ("report-log", 32, report_log),
    ("xwxi", 32, link_plates),
    ("swap", 32, swap),
    ("open", 32, open_folder),
    ("settings-management", 32, settings_management),
    ("settings-device", 32, settings_device),
    ("settings-system", 32, settings_system),
    ("led", 32, led),
    ("settings-factory", 32, settings_factory),
    ("comtrade", 32, comtrade),
    ("analog-data", 32, analog_data),
    ("start", 32, move_to_start),
    ("end", 32, move_to_end),
    ("drag-left", 32, step_backward),
    ("drag-right", 32, step_forward),
    ("full-view", 32, full_view),
    ("comtrade-sort", 32, sort_channels),
    ("comtrade-setting", 32, waveform_settings),
    ("comtrade-sort2", 16, drag_handle),
    ("burn-chip", 32, burn_chip),
]

IMAGES = [
    ("TarvinelElectric", (330, 100), logo),
]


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
