#!/usr/bin/env python3
"""Draws the program's small icons into icon/ as 16 x 16 RGBA PNG files.

Standard library only; run it again after changing a drawing:
    python3 resources/make_icons.py
"""
import os
import struct
import zlib

SIZE = 16
HERE = os.path.dirname(os.path.abspath(__file__))

# 3 x 5 pixel letters, one string of three cells per row.
GLYPHS = {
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


class Canvas:
    def __init__(self):
        self.pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]

    def set(self, x, y, colour):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.pixels[y][x] = colour

    def fill_rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)

    def badge(self, colour):
        """A filled square with its corner pixels cut off."""
        self.fill_rect(0, 1, SIZE - 1, SIZE - 2, colour)
        self.fill_rect(1, 0, SIZE - 2, SIZE - 1, colour)

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            self.set(x, y0, colour)
            self.set(x, y1, colour)
        for y in range(y0, y1 + 1):
            self.set(x0, y, colour)
            self.set(x1, y, colour)

    def line(self, ax, ay, bx, by, width, colour):
        """Every pixel whose centre lies within width / 2 of the segment."""
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy
        for y in range(SIZE):
            for x in range(SIZE):
                px, py = x + 0.5, y + 0.5
                t = ((px - ax) * dx + (py - ay) * dy) / length2
                t = max(0.0, min(1.0, t))
                cx, cy = ax + t * dx, ay + t * dy
                if (px - cx) ** 2 + (py - cy) ** 2 <= (width / 2) ** 2:
                    self.set(x, y, colour)

    def text(self, word, colour):
        width = 4 * len(word) - 1
        left = (SIZE - width) // 2
        top = (SIZE - 5) // 2
        for n, letter in enumerate(word):
            for row, cells in enumerate(GLYPHS[letter]):
                for col, cell in enumerate(cells):
                    if cell == "X":
                        self.set(left + 4 * n + col, top + row, colour)

    def png(self):
        raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *p) for p in row) for row in self.pixels)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


WHITE = (255, 255, 255, 255)
GREEN = (46, 158, 62, 255)
RED = (208, 48, 48, 255)
GREY = (128, 128, 128, 255)
DARK = (60, 60, 60, 255)
YELLOW = (240, 190, 30, 255)


def word(label, colour):
    c = Canvas()
    c.badge(colour)
    c.text(label, WHITE)
    return c


def tick(c, colour):
    c.line(3.0, 8.5, 6.5, 12.0, 2.2, colour)
    c.line(6.5, 12.0, 13.0, 4.0, 2.2, colour)


def check():
    c = Canvas()
    tick(c, GREEN)
    return c


def close():
    c = Canvas()
    c.line(3.5, 3.5, 12.5, 12.5, 2.4, RED)
    c.line(12.5, 3.5, 3.5, 12.5, 2.4, RED)
    return c


def box(with_tick):
    c = Canvas()
    c.fill_rect(2, 2, 13, 13, WHITE)
    c.frame(1, 1, 14, 14, DARK if with_tick else GREY)
    if with_tick:
        tick(c, GREEN)
    return c


def warning():
    c = Canvas()
    for y in range(1, 15):
        half = (y - 1) * 7 // 13
        c.fill_rect(7 - half, y, 8 + half, y, YELLOW)
    c.fill_rect(7, 5, 8, 10, DARK)
    c.fill_rect(7, 12, 8, 13, DARK)
    return c


ICONS = {
    "word-bi": word("BI", (40, 100, 200, 255)),
    "word-bo": word("BO", (220, 120, 20, 255)),
    "word-led": word("LED", (30, 150, 90, 255)),
    "word-func": word("FN", (130, 60, 180, 255)),
    "word-comm": word("CM", (20, 140, 160, 255)),
    "check": check(),
    "close": close(),
    "checked": box(True),
    "uncheck": box(False),
    "warning2": warning(),
}


def main():
    out = os.path.join(HERE, "icon")
    os.makedirs(out, exist_ok=True)
    for name, canvas in ICONS.items():
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(canvas.png())


if __name__ == "__main__":
    main()
