#!/usr/bin/env python3
"""Draws the system's icon strips (our own art) as PNG files: 16 icons side by side, at 16 and
32 pixels. Shapes are described on a 0..1 square and rendered with 4x4 supersampling.

Run: python3 tools/gen/icons.py   (writes core/res/icons16.png, icons32.png, filetypes16.png,
filetypes32.png)
"""
import os
import struct
import zlib

SUPER = 4
OUTLINE = (60, 60, 60)
PAPER = (255, 255, 255)
FOLDER = (240, 196, 70)
FOLDER_DARK = (200, 150, 40)
BLUE = (45, 100, 190)
GREEN = (40, 150, 70)
RED = (200, 50, 45)
ORANGE = (230, 120, 30)
GREY = (150, 150, 150)
DARK = (40, 40, 40)
PURPLE = (120, 70, 170)
TEAL = (20, 140, 150)


class Canvas:
    def __init__(self, size):
        self.size = size
        self.n = size * SUPER
        self.px = [[None] * self.n for _ in range(self.n)]

    def _fill(self, inside, colour):
        n = self.n
        for y in range(n):
            fy = (y + 0.5) / n
            row = self.px[y]
            for x in range(n):
                if inside((x + 0.5) / n, fy):
                    row[x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        self._fill(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, colour)

    def frame(self, x0, y0, x1, y1, colour, width=0.07):
        self.rect(x0, y0, x1, y1, colour)

    def circle(self, cx, cy, r, colour):
        self._fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour)

    def polygon(self, points, colour):
        def inside(x, y):
            hit = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit
        self._fill(inside, colour)

    def outlined_rect(self, x0, y0, x1, y1, fill, line=OUTLINE, w=0.07):
        self.rect(x0, y0, x1, y1, line)
        self.rect(x0 + w, y0 + w, x1 - w, y1 - w, fill)

    def pixels(self):
        out = []
        s2 = SUPER * SUPER
        for y in range(self.size):
            row = []
            for x in range(self.size):
                r = g = b = a = 0
                for sy in range(SUPER):
                    for sx in range(SUPER):
                        c = self.px[y * SUPER + sy][x * SUPER + sx]
                        if c is not None:
                            r += c[0]; g += c[1]; b += c[2]; a += 1
                if a:
                    row.append((r // a, g // a, b // a, 255 * a // s2))
                else:
                    row.append((0, 0, 0, 0))
            out.append(row)
        return out


def page(c, fold=True):
    c.polygon([(0.18, 0.05), (0.62, 0.05), (0.84, 0.27), (0.84, 0.95), (0.18, 0.95)], OUTLINE)
    c.polygon([(0.25, 0.12), (0.59, 0.12), (0.77, 0.30), (0.77, 0.88), (0.25, 0.88)], PAPER)
    if fold:
        c.polygon([(0.59, 0.12), (0.77, 0.30), (0.59, 0.30)], (210, 210, 210))


def badge(c, colour, shape=None):
    """A coloured band on a page, marking the kind of document."""
    page(c)
    c.rect(0.25, 0.55, 0.77, 0.80, colour)
    if shape:
        shape(c)


def lines(c, colour=GREY):
    for y in (0.38, 0.50, 0.62, 0.74):
        c.rect(0.32, y, 0.70, y + 0.05, colour)


def folder(c, open_=False):
    c.polygon([(0.05, 0.2), (0.38, 0.2), (0.45, 0.3), (0.95, 0.3), (0.95, 0.85), (0.05, 0.85)], FOLDER_DARK)
    if open_:
        c.polygon([(0.16, 0.42), (1.0, 0.42), (0.86, 0.85), (0.05, 0.85)], FOLDER)
    else:
        c.rect(0.05, 0.38, 0.95, 0.85, FOLDER)


def device(c):
    c.outlined_rect(0.22, 0.05, 0.78, 0.95, DARK)
    c.rect(0.3, 0.14, 0.7, 0.66, (120, 180, 230))
    c.circle(0.5, 0.8, 0.07, GREY)


def card(c):
    c.polygon([(0.2, 0.1), (0.65, 0.1), (0.8, 0.25), (0.8, 0.9), (0.2, 0.9)], OUTLINE)
    c.polygon([(0.26, 0.16), (0.62, 0.16), (0.74, 0.28), (0.74, 0.84), (0.26, 0.84)], BLUE)
    for x in (0.32, 0.44, 0.56):
        c.rect(x, 0.2, x + 0.07, 0.36, (240, 210, 80))


def computer(c):
    c.outlined_rect(0.12, 0.12, 0.88, 0.66, DARK)
    c.rect(0.2, 0.2, 0.8, 0.58, (120, 180, 230))
    c.rect(0.42, 0.66, 0.58, 0.78, DARK)
    c.rect(0.25, 0.78, 0.75, 0.88, DARK)


def network(c):
    c.circle(0.5, 0.5, 0.42, BLUE)
    c.circle(0.5, 0.5, 0.34, (120, 180, 230))
    c.rect(0.47, 0.1, 0.53, 0.9, BLUE)
    c.rect(0.1, 0.47, 0.9, 0.53, BLUE)


def share(c):
    folder(c)
    c.rect(0.45, 0.85, 0.55, 0.95, DARK)
    c.rect(0.2, 0.92, 0.8, 0.98, DARK)


def group(c):
    for dx, dy in ((0.0, 0.0), (0.35, 0.3)):
        c.outlined_rect(0.08 + dx, 0.1 + dy, 0.55 + dx, 0.5 + dy, DARK)
        c.rect(0.14 + dx, 0.16 + dy, 0.49 + dx, 0.44 + dy, (120, 180, 230))


def archive(c):
    c.outlined_rect(0.12, 0.2, 0.88, 0.9, ORANGE)
    c.rect(0.12, 0.2, 0.88, 0.36, (180, 90, 20))
    for y in (0.4, 0.55, 0.7):
        c.rect(0.46, y, 0.54, y + 0.08, DARK)


def recycle(c):
    c.polygon([(0.2, 0.25), (0.8, 0.25), (0.72, 0.92), (0.28, 0.92)], OUTLINE)
    c.polygon([(0.27, 0.31), (0.73, 0.31), (0.67, 0.86), (0.33, 0.86)], (190, 220, 200))
    c.rect(0.15, 0.15, 0.85, 0.24, OUTLINE)
    c.rect(0.4, 0.08, 0.6, 0.15, OUTLINE)
    for x in (0.4, 0.5, 0.6):
        c.rect(x - 0.02, 0.38, x + 0.02, 0.8, GREEN)


def text_file(c):
    page(c)
    lines(c)


def image_file(c):
    page(c)
    c.rect(0.3, 0.4, 0.72, 0.8, (150, 200, 240))
    c.polygon([(0.3, 0.8), (0.46, 0.55), (0.58, 0.7), (0.64, 0.62), (0.72, 0.8)], GREEN)
    c.circle(0.62, 0.5, 0.05, (250, 210, 60))


def audio_file(c):
    page(c)
    c.circle(0.42, 0.72, 0.08, PURPLE)
    c.rect(0.47, 0.38, 0.52, 0.72, PURPLE)
    c.polygon([(0.52, 0.38), (0.68, 0.46), (0.68, 0.52), (0.52, 0.46)], PURPLE)


def video_file(c):
    page(c)
    c.rect(0.3, 0.42, 0.72, 0.78, DARK)
    c.polygon([(0.44, 0.5), (0.62, 0.6), (0.44, 0.7)], PAPER)


def program(c):
    c.outlined_rect(0.08, 0.15, 0.92, 0.85, DARK)
    c.rect(0.08, 0.15, 0.92, 0.3, BLUE)
    c.rect(0.2, 0.42, 0.8, 0.5, GREY)
    c.rect(0.2, 0.58, 0.6, 0.66, GREY)


def encrypted(c):
    page(c)
    c.outlined_rect(0.33, 0.55, 0.69, 0.85, (240, 190, 40))
    c.rect(0.39, 0.38, 0.45, 0.55, DARK)
    c.rect(0.57, 0.38, 0.63, 0.55, DARK)
    c.rect(0.39, 0.36, 0.63, 0.42, DARK)


def generic(c):
    page(c)


CORE = [device, folder, lambda c: folder(c, True), card, share, computer, generic, generic,
        generic, generic, generic, generic, network, group, archive, recycle]
TYPES = [generic, folder, lambda c: folder(c, True), text_file, image_file, audio_file,
         video_file, archive, program, lambda c: badge(c, BLUE), lambda c: badge(c, GREEN),
         lambda c: badge(c, ORANGE), lambda c: badge(c, RED), lambda c: badge(c, TEAL),
         card, encrypted]


def png(width, height, rows):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def strip(icons, size):
    rows = [[] for _ in range(size)]
    for draw in icons:
        c = Canvas(size)
        draw(c)
        for y, row in enumerate(c.pixels()):
            rows[y].extend(row)
    return png(size * len(icons), size, rows)


def main():
    root = os.path.join(os.path.dirname(__file__), "..", "..", "core", "res")
    for name, icons in (("icons", CORE), ("filetypes", TYPES)):
        for size in (16, 32):
            with open(os.path.join(root, f"{name}{size}.png"), "wb") as out:
                out.write(strip(icons, size))


main()
