#!/usr/bin/env python3
"""Draws the program's icon, cursors and the view popup's pictures and writes
them as .ico, .cur and .bmp files into resources/. Run it after changing a
drawing; the generated files are committed, so the build never needs Python.

Cursors are 32x32 monochrome: black strokes with a white rim, so they show on
both dark and light work colours. The icon is 32x32 and 16x16, 32-bit. The
view popup shows each mouse mode by the picture of its cursor, 36x36 in
24 bits, so the cursor the user gets is the picture chosen."""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources")
N = 32


class Canvas:
    def __init__(self):
        self.px = [[0] * N for _ in range(N)]  # 0 clear, 1 black

    def dot(self, x, y):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < N and 0 <= y < N:
            self.px[y][x] = 1

    def line(self, x0, y0, x1, y1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(steps + 1):
            t = i / steps
            self.dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)

    def arc(self, cx, cy, r, a0, a1, step=2):
        a = a0
        prev = None
        while a <= a1:
            p = (cx + r * math.cos(math.radians(a)), cy - r * math.sin(math.radians(a)))
            if prev:
                self.line(*prev, *p)
            prev = p
            a += step

    def circle(self, cx, cy, r):
        self.arc(cx, cy, r, 0, 360)

    def disc(self, cx, cy, r):
        for y in range(N):
            for x in range(N):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.dot(x, y)

    def rect(self, x0, y0, x1, y1, fill=False):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if fill or x in (x0, x1) or y in (y0, y1):
                    self.dot(x, y)

    def arrow_head(self, x, y, angle, size=4):
        # Filled triangle pointing along angle (degrees, y up).
        a = math.radians(angle)
        for s in range(size + 1):
            bx, by = x - s * math.cos(a), y + s * math.sin(a)
            px, py = -math.sin(a), -math.cos(a)
            self.line(bx - px * s * 0.7, by - py * s * 0.7, bx + px * s * 0.7, by + py * s * 0.7)

    def arrow(self, x0, y0, x1, y1):
        self.line(x0, y0, x1, y1)
        self.arrow_head(x1, y1, math.degrees(math.atan2(y0 - y1, x1 - x0)))

    def cross(self, cx, cy, arm=10, gap=2):
        self.line(cx - arm, cy, cx - gap, cy)
        self.line(cx + gap, cy, cx + arm, cy)
        self.line(cx, cy - arm, cx, cy - gap)
        self.line(cx, cy + gap, cx, cy + arm)


def write_cursor(name, canvas, hotspot):
    # A white rim around every black pixel; everything else transparent.
    black = canvas.px
    white = [[0] * N for _ in range(N)]
    for y in range(N):
        for x in range(N):
            if black[y][x]:
                continue
            if any(0 <= x + dx < N and 0 <= y + dy < N and black[y + dy][x + dx]
                   for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                white[y][x] = 1

    def rows(bit):
        data = b""
        for y in range(N - 1, -1, -1):  # bottom-up
            value = 0
            for x in range(N):
                value = (value << 1) | bit(x, y)
            data += value.to_bytes(4, "big")
        return data

    xor = rows(lambda x, y: white[y][x])  # palette 0 black, 1 white
    mask = rows(lambda x, y: 0 if (black[y][x] or white[y][x]) else 1)
    header = struct.pack("<IiiHHIIiiII", 40, N, N * 2, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 0)
    image = header + struct.pack("<II", 0x000000, 0xFFFFFF) + xor + mask
    entry = struct.pack("<BBBBHHII", N, N, 2, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    with open(os.path.join(OUT, "cursors", name + ".cur"), "wb") as f:
        f.write(struct.pack("<HHH", 0, 2, 1) + entry + image)


def magnifier(c, cx, cy, r):
    c.circle(cx, cy, r)
    c.circle(cx, cy, r - 1)
    d = r / math.sqrt(2)
    for w in (0, 1):
        c.line(cx + d + w, cy + d, cx + d + 8 + w, cy + d + 8)


def cursors():
    out = {}
    c = Canvas()  # rotate: a circular arrow around the hotspot
    c.arc(16, 16, 10, 40, 320)
    c.arc(16, 16, 9, 40, 320)
    c.arrow_head(16 + 10 * math.cos(math.radians(40)), 16 - 10 * math.sin(math.radians(40)) - 1, 130, 5)
    c.dot(16, 16)
    out["rotate"] = (c, (16, 16))

    c = Canvas()  # rotate while spinning: a broken circular arrow
    for a0 in (30, 130, 230):
        c.arc(16, 16, 8, a0, a0 + 70)
    c.arrow_head(16 + 8 * math.cos(math.radians(100)), 16 - 8 * math.sin(math.radians(100)), 190, 4)
    c.disc(16, 16, 1)
    out["rotate_idle"] = (c, (16, 16))

    c = Canvas()  # view: an eye
    c.arc(16, 24, 13, 35, 145)
    c.arc(16, 8, 13, 215, 325)
    c.disc(16, 16, 3)
    out["view"] = (c, (16, 16))

    c = Canvas()  # zoom: magnifier with up and down arrows
    magnifier(c, 11, 11, 8)
    c.arrow(11, 11, 11, 6)
    c.arrow(11, 11, 11, 16)
    out["zoom"] = (c, (11, 11))

    c = Canvas()  # pan: four arrows
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        c.arrow(16, 16, 16 + 12 * dx, 16 + 12 * dy)
    out["pan"] = (c, (16, 16))

    c = Canvas()  # light: a sun
    c.disc(16, 16, 4)
    for k in range(8):
        a = math.radians(k * 45)
        c.line(16 + 7 * math.cos(a), 16 + 7 * math.sin(a), 16 + 12 * math.cos(a), 16 + 12 * math.sin(a))
    out["light"] = (c, (16, 16))

    c = Canvas()  # measure: cross hair and a ruler
    c.cross(10, 10, 9)
    c.rect(14, 24, 31, 28)
    for x in range(16, 31, 3):
        c.line(x, 24, x, 26 if (x - 16) % 6 else 27)
    out["measure"] = (c, (10, 10))

    c = Canvas()  # inspect: cross hair and a small magnifier
    c.cross(10, 10, 9)
    magnifier(c, 22, 20, 4)
    out["examine"] = (c, (10, 10))

    c = Canvas()  # welding: torch with a flame at the tip
    c.line(6, 6, 24, 24)
    c.line(7, 5, 25, 23)
    c.rect(22, 22, 29, 29, fill=True)
    c.arc(4, 4, 3, 0, 360)
    out["welding"] = (c, (3, 3))

    def grinder(c):
        c.circle(12, 12, 9)
        c.circle(12, 12, 8)
        c.disc(12, 12, 2)
        c.line(13, 13, 26, 26)
        c.line(14, 13, 27, 26)
        c.rect(24, 24, 30, 30, fill=True)

    c = Canvas()  # grinder: a disc on a spindle
    grinder(c)
    out["grinder"] = (c, (12, 12))
    c = Canvas()  # grinder cutting: the same disc throwing sparks
    grinder(c)
    for a in (150, 180, 210):
        r = math.radians(a)
        c.line(12 + 11 * math.cos(r), 12 - 11 * math.sin(r), 12 + 15 * math.cos(r), 12 - 15 * math.sin(r))
    out["grinder_active"] = (c, (12, 12))

    c = Canvas()  # paper: a sheet of abrasive paper
    c.rect(6, 6, 26, 26)
    for y in range(8, 26, 3):
        for x in range(8 + (y % 2) * 2, 26, 4):
            c.dot(x, y)
    out["paper"] = (c, (16, 16))

    c = Canvas()  # brush: handle and bristles at the tip
    c.line(12, 12, 28, 28)
    c.line(13, 11, 29, 27)
    for k in range(-3, 4):
        c.line(10 + k, 10 - k, 3 + k * 0.5, 3 - k * 0.5)
    out["brush"] = (c, (3, 3))

    c = Canvas()  # spatula: a flat blade with a handle
    c.line(2, 2, 14, 2)
    c.line(2, 2, 2, 14)
    c.line(14, 2, 2, 14)
    c.line(8, 8, 28, 28)
    c.line(9, 8, 29, 28)
    out["hera"] = (c, (2, 2))

    c = Canvas()  # stop at a surface: cross hair in a square
    c.cross(16, 16, 12, 3)
    c.rect(10, 10, 22, 22)
    out["watch_surface"] = (c, (16, 16))

    c = Canvas()  # stop at a cell: cross hair on a dot
    c.cross(16, 16, 12, 3)
    c.rect(15, 15, 17, 17, fill=True)
    out["watch_cell"] = (c, (16, 16))

    c = Canvas()  # zoom box: cross hair and a dotted box
    c.cross(10, 10, 9)
    for x in range(16, 31, 2):
        c.dot(x, 18)
        c.dot(x, 30)
    for y in range(18, 31, 2):
        c.dot(16, y)
        c.dot(30, y)
    out["zoom_box"] = (c, (10, 10))

    # Box corners: the vertex at the hotspot, the sides along the box, an
    # arrow pointing out of the corner.
    for name, sx, sy in (("zoom_nw", 1, 1), ("zoom_se", -1, -1), ("zoom_ne", -1, 1), ("zoom_sw", 1, -1)):
        c = Canvas()
        hx, hy = 16, 16
        for w in (0, 1):
            c.line(hx, hy + sy * w, hx + sx * 13, hy + sy * w)
            c.line(hx + sx * w, hy, hx + sx * w, hy + sy * 13)
        c.arrow(hx + sx * 4, hy + sy * 4, hx - sx * 10, hy - sy * 10)
        out[name] = (c, (hx, hy))
    return out


def write_icon():
    def colour_at(x, y):
        # A block of stock with a ball-end mill sinking into a red groove.
        if 13 <= x <= 18 and 2 <= y <= 18:
            shade = 150 + (x - 13) * 18
            return (shade, shade, min(255, shade + 30), 255)
        if (x - 15.5) ** 2 + (y - 18) ** 2 <= 9 and y >= 18:
            return (200, 210, 240, 255)
        if 16 <= y <= 28 and 2 <= x <= 29:
            if y <= 21 and 9 <= x <= 22:
                return (200, 40, 30, 255)
            if y == 16 or x == 2 or x == 29 or y == 28:
                return (40, 50, 70, 255)
            return (90 + y * 2, 110 + y * 2, 130 + y * 2, 255)
        return (0, 0, 0, 0)

    big = [[colour_at(x, y) for x in range(32)] for y in range(32)]
    small = []
    for y in range(16):
        row = []
        for x in range(16):
            quad = [big[2 * y + j][2 * x + i] for i in (0, 1) for j in (0, 1)]
            alpha = sum(p[3] for p in quad)
            if alpha == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(sum(p[k] * p[3] for p in quad) // alpha for k in range(3)) + (alpha // 4,))
        small.append(row)

    def image(pixels):
        n = len(pixels)
        header = struct.pack("<IiiHHIIiiII", 40, n, n * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        data = b"".join(bytes((p[2], p[1], p[0], p[3])) for row in reversed(pixels) for p in row)
        stride = ((n + 31) // 32) * 4
        mask = b""
        for row in reversed(pixels):
            bits = 0
            for p in row:
                bits = (bits << 1) | (0 if p[3] else 1)
            mask += bits.to_bytes(n // 8, "big").ljust(stride, b"\0")
        return header + data + mask

    images = [image(big), image(small)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for pixels, data in zip((big, small), images):
        n = len(pixels)
        out += struct.pack("<BBBBHHII", n, n, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(os.path.join(OUT, "paxlom.ico"), "wb") as f:
        f.write(out + b"".join(images))


# The view popup's items: bitmap resource number and the cursor it shows.
POPUP_BITMAPS = {
    149: "examine", 150: "grinder", 151: "brush", 152: "hera", 153: "paper", 154: "measure",
    155: "welding", 228: "rotate", 260: "light", 264: "watch_surface", 270: "watch_cell",
}


def write_popup_bitmap(name, canvas):
    size, margin = N + 4, 2
    ink, paper = (0, 0, 0), (255, 255, 255)
    stride = (size * 3 + 3) // 4 * 4
    data = b""
    for y in range(size - 1, -1, -1):  # bottom-up
        row = b""
        for x in range(size):
            cx, cy = x - margin, y - margin
            on = 0 <= cx < N and 0 <= cy < N and canvas.px[cy][cx]
            r, g, b = ink if on else paper
            row += bytes((b, g, r))
        data += row.ljust(stride, b"\0")
    header = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(data), 0, 0, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0, 14 + len(header))
    with open(os.path.join(OUT, "bitmaps", name + ".bmp"), "wb") as f:
        f.write(file_header + header + data)


if __name__ == "__main__":
    os.makedirs(os.path.join(OUT, "cursors"), exist_ok=True)
    os.makedirs(os.path.join(OUT, "bitmaps"), exist_ok=True)
    drawn = cursors()
    for name, (canvas, hotspot) in drawn.items():
        write_cursor(name, canvas, hotspot)
    for name in POPUP_BITMAPS.values():
        write_popup_bitmap(name, drawn[name][0])
    write_icon()
