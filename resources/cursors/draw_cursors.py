#!/usr/bin/env python3
"""Draws the program's view cursors as 32 x 32 monochrome .cur files.

Each cursor is a black figure with a one-pixel white halo, so that it shows
on light and dark pictures alike. Run from this folder; the .cur files are
committed, so the build does not need Python.
"""
import math
import struct

SIZE = 32


class Canvas:
    def __init__(self):
        self.black = set()

    def dot(self, x, y):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.black.add((int(round(x)), int(round(y))))

    def line(self, x0, y0, x1, y1):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            self.dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)

    def thick_line(self, x0, y0, x1, y1):
        for dx, dy in ((0, 0), (1, 0), (0, 1)):
            self.line(x0 + dx, y0 + dy, x1 + dx, y1 + dy)

    def circle(self, cx, cy, r, start=0, end=360):
        for i in range(int(start * 4), int(end * 4) + 1):
            a = math.radians(i / 4)
            self.dot(cx + r * math.cos(a), cy - r * math.sin(a))

    def disc(self, cx, cy, r):
        for y in range(SIZE):
            for x in range(SIZE):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.dot(x, y)

    def rect(self, x0, y0, x1, y1, dashed=False):
        for x in range(x0, x1 + 1):
            if not dashed or (x // 2) % 2 == 0:
                self.dot(x, y0)
                self.dot(x, y1)
        for y in range(y0, y1 + 1):
            if not dashed or (y // 2) % 2 == 0:
                self.dot(x0, y)
                self.dot(x1, y)

    def fill_rect(self, x0, y0, x1, y1):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y)

    def arrow_head(self, x, y, angle, length=5):
        for side in (-1, 1):
            a = math.radians(angle + 180 + side * 35)
            self.line(x, y, x + length * math.cos(a), y - length * math.sin(a))

    def arrow(self, x0, y0, x1, y1):
        self.thick_line(x0, y0, x1, y1)
        self.arrow_head(x1, y1, math.degrees(math.atan2(-(y1 - y0), x1 - x0)))

    def crosshair(self, cx, cy, r):
        self.line(cx - r, cy, cx - 2, cy)
        self.line(cx + 2, cy, cx + r, cy)
        self.line(cx, cy - r, cx, cy - 2)
        self.line(cx, cy + 2, cx, cy + r)

    def to_cur(self, hot_x, hot_y):
        white = set()
        for (x, y) in self.black:
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    p = (x + dx, y + dy)
                    if 0 <= p[0] < SIZE and 0 <= p[1] < SIZE and p not in self.black:
                        white.add(p)
        xor_rows, and_rows = [], []
        for y in reversed(range(SIZE)):  # bottom-up
            xor_bits = and_bits = 0
            for x in range(SIZE):
                bit = 1 << (31 - x)
                if (x, y) in white:
                    xor_bits |= bit
                elif (x, y) not in self.black:
                    and_bits |= bit
            xor_rows.append(struct.pack(">I", xor_bits))
            and_rows.append(struct.pack(">I", and_bits))
        header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, 0, 0, 0, 2, 0)
        palette = struct.pack("<II", 0x000000, 0xFFFFFF)
        image = header + palette + b"".join(xor_rows) + b"".join(and_rows)
        directory = struct.pack("<HHH", 0, 2, 1)
        entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, hot_x, hot_y, len(image), 6 + 16)
        return directory + entry + image


def rotate(c, small=False):
    r = 7 if small else 10
    c.circle(16, 16, r, 40, 330)
    c.circle(16, 16, r - 1, 40, 330)
    a = math.radians(40)
    x, y = 16 + r * math.cos(a), 16 - r * math.sin(a)
    c.arrow_head(x, y, 40 + 90 + 180, 5)
    if small:
        c.disc(16, 16, 1.5)
    return 16, 16


def zoom(c):
    c.circle(12, 12, 8)
    c.circle(12, 12, 7)
    c.thick_line(18, 18, 27, 27)
    c.line(9, 12, 15, 12)
    c.line(12, 9, 12, 15)
    return 12, 12


def pan(c):
    for x1, y1 in ((16, 2), (16, 30), (2, 16), (30, 16)):
        c.arrow(16, 16, x1, y1)
    return 16, 16


def light(c):
    c.circle(16, 16, 5)
    c.circle(16, 16, 4)
    for k in range(8):
        a = math.radians(45 * k)
        c.line(16 + 8 * math.cos(a), 16 - 8 * math.sin(a), 16 + 13 * math.cos(a), 16 - 13 * math.sin(a))
    return 16, 16


def measure(c):
    c.crosshair(16, 16, 12)
    for t in (-9, -5, 5, 9):
        c.line(16 + t, 14, 16 + t, 18)
        c.line(14, 16 + t, 18, 16 + t)
    return 16, 16


def inspect(c):
    c.crosshair(16, 16, 13)
    c.circle(16, 16, 6)
    return 16, 16


def welding(c):
    c.thick_line(8, 8, 26, 26)
    c.fill_rect(22, 22, 28, 28)
    c.line(3, 3, 7, 7)
    c.line(2, 6, 5, 5)
    c.line(6, 2, 5, 5)
    return 3, 3


def grinder(c, active=False):
    c.circle(9, 9, 7)
    c.circle(9, 9, 6)
    c.disc(9, 9, 1.5)
    c.thick_line(14, 14, 27, 27)
    if active:
        for x0, y0, x1, y1 in ((2, 18, 0, 22), (5, 19, 4, 24), (18, 2, 22, 0), (19, 5, 24, 4)):
            c.line(x0, y0, x1, y1)
    return 9, 9


def paper(c):
    c.rect(2, 2, 14, 14)
    c.line(14, 14, 26, 26)
    c.line(5, 6, 11, 6)
    c.line(5, 9, 11, 9)
    return 2, 2


def brush(c):
    c.thick_line(10, 10, 27, 27)
    for k in range(4):
        c.line(2 + 2 * k, 8 - 2 * k, 10, 10)
    return 2, 8


def hera(c):
    c.fill_rect(2, 2, 12, 5)
    c.line(7, 5, 7, 14)
    c.thick_line(7, 14, 20, 27)
    return 2, 2


def watch_surface(c):
    c.circle(16, 16, 11)
    c.circle(16, 16, 5)
    c.crosshair(16, 16, 14)
    return 16, 16


def watch_cell(c):
    c.rect(9, 9, 23, 23)
    c.rect(14, 14, 18, 18)
    c.crosshair(16, 16, 14)
    return 16, 16


def view(c):
    for k in range(0, 181, 2):
        a = math.radians(k)
        c.dot(16 + 13 * math.cos(a), 16 - 7 * math.sin(a))
        c.dot(16 + 13 * math.cos(a), 16 + 7 * math.sin(a))
    c.circle(16, 16, 4)
    c.disc(16, 16, 2)
    return 16, 16


def zoom_box(c):
    c.rect(4, 4, 27, 27, dashed=True)
    c.crosshair(16, 16, 6)
    return 16, 16


def zoom_corner(c, sx, sy):
    # a corner bracket at the pointed corner and an arrow towards it
    x0, y0 = (2 if sx < 0 else 29), (2 if sy < 0 else 29)
    c.line(x0, y0, x0 - 8 * sx, y0)
    c.line(x0, y0, x0, y0 - 8 * sy)
    c.arrow(16, 16, x0 - 3 * sx, y0 - 3 * sy)
    return x0, y0


CURSORS = [
    ("rotate_idle", lambda c: rotate(c, small=True)),
    ("inspect", inspect),
    ("grinder", grinder),
    ("grinder_active", lambda c: grinder(c, active=True)),
    ("zoom", zoom),
    ("hera", hera),
    ("pan", pan),
    ("paper", paper),
    ("rotate", rotate),
    ("measure", measure),
    ("welding", welding),
    ("zoom_box", zoom_box),
    ("zoom_nw", lambda c: zoom_corner(c, -1, -1)),
    ("zoom_se", lambda c: zoom_corner(c, 1, 1)),
    ("zoom_ne", lambda c: zoom_corner(c, 1, -1)),
    ("zoom_sw", lambda c: zoom_corner(c, -1, 1)),
    ("brush", brush),
    ("light", light),
    ("view", view),
    ("watch_surface", watch_surface),
    ("watch_cell", watch_cell),
]

if __name__ == "__main__":
    for name, draw in CURSORS:
        c = Canvas()
        hot = draw(c)
        with open(name + ".cur", "wb") as f:
            f.write(c.to_cur(*hot))
