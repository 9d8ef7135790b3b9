#!/usr/bin/env python3
"""Draws the busy animation icon/loading2.gif: a ring of twelve dots, one
bright dot with a fading tail running round, as a looping, transparent
GIF89a of twelve frames.

Standard library only (with our own LZW encoder):
    /usr/bin/python3 resources/make_animation.py
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 100
DOTS = 12
FRAME_DELAY = 8  # hundredths of a second

TRANSPARENT = 0
BRIGHT = (62, 181, 117)
FAINT = (205, 215, 210)
SHADES = DOTS  # palette entries 1..SHADES, from bright to faint


def palette():
    colours = [(0, 0, 0)]
    for i in range(SHADES):
        t = i / (SHADES - 1)
        colours.append(tuple(int(round(b + (f - b) * t)) for b, f in zip(BRIGHT, FAINT)))
    while len(colours) < 16:
        colours.append((0, 0, 0))
    return colours


def frame(step):
    """Palette indices of one frame, row by row."""
    pixels = bytearray(SIZE * SIZE)
    centre = SIZE / 2
    ring = SIZE * 0.36
    for dot in range(DOTS):
        angle = 2 * math.pi * dot / DOTS - math.pi / 2
        cx, cy = centre + ring * math.cos(angle), centre + ring * math.sin(angle)
        age = (step - dot) % DOTS  # 0 for the bright dot, growing along its tail
        radius = SIZE * (0.085 - 0.003 * age)
        shade = 1 + age
        for y in range(int(cy - radius) - 1, int(cy + radius) + 2):
            for x in range(int(cx - radius) - 1, int(cx + radius) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius:
                    pixels[y * SIZE + x] = shade
    return bytes(pixels)


def lzw(indices, min_code_size):
    """The GIF variant of LZW: variable code width from min_code_size + 1 up
    to 12 bits, codes packed least significant bit first."""
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    bits = 0
    nbits = 0

    def emit(code, width):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    def fresh():
        return {(None, i): i for i in range(clear)}

    table = fresh()
    next_code = end + 1
    width = min_code_size + 1
    emit(clear, width)
    prefix = None
    for value in indices:
        key = (prefix, value)
        if key in table:
            prefix = table[key]
            continue
        emit(prefix, width)
        if next_code < 4096:
            table[key] = next_code
            # The decoder widens its codes once the table reaches the next
            # power of two.
            if next_code == (1 << width) and width < 12:
                width += 1
            next_code += 1
        else:
            emit(clear, width)
            table = fresh()
            next_code = end + 1
            width = min_code_size + 1
        prefix = table[(None, value)]
    if prefix is not None:
        emit(prefix, width)
    emit(end, width)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        part = data[i:i + 255]
        out.append(len(part))
        out += part
    out.append(0)
    return bytes(out)


def gif():
    colours = palette()
    size_bits = 3  # a global colour table of 2 ** (3 + 1) = 16 entries
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", SIZE, SIZE, 0x80 | (7 << 4) | size_bits, 0, 0)
    for r, g, b in colours:
        out += bytes((r, g, b))
    # Loop for ever.
    out += b"\x21\xFF\x0BNETSCAPE2.0" + struct.pack("<BBHB", 3, 1, 0, 0)
    for step in range(DOTS):
        # Graphic control: restore to background after each frame, with a
        # transparent index.
        out += b"\x21\xF9\x04" + struct.pack("<BHBB", (2 << 2) | 1, FRAME_DELAY, TRANSPARENT, 0)
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
        min_code_size = 4
        out.append(min_code_size)
        out += sub_blocks(lzw(frame(step), min_code_size))
    out += b"\x3B"
    return bytes(out)


def main():
    folder = os.path.join(HERE, "icon")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "loading2.gif"), "wb") as f:
        f.write(gif())


if __name__ == "__main__":
    main()
