#!/usr/bin/env python3
"""Draws the explorer's toolbar strips and bookmark image as PNGs (RGBA, 16 and 32 pixels high):
   python3 tools/gen/explorer_icons.py explorer/res"""
import math, struct, sys, zlib

S = 32  # drawn at 32 pixels, halved for the 16-pixel strips

def canvas():
    return [[(0, 0, 0, 0)] * S for _ in range(S)]

def inside_poly(x, y, pts):
    c = False
    for i in range(len(pts)):
        (x1, y1), (x2, y2) = pts[i], pts[i - 1]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            c = not c
    return c

def fill(img, test, colour):
    # 4x4 supersampling for smooth edges
    for y in range(S):
        for x in range(S):
            n = sum(test(x + (i + .5) / 4, y + (j + .5) / 4) for i in range(4) for j in range(4))
            if n:
                a = n / 16 * colour[3] / 255
                r, g, b, pa = img[y][x]
                pa /= 255
                oa = a + pa * (1 - a)
                mix = lambda c, p: int((c * a + p * pa * (1 - a)) / oa) if oa else 0
                img[y][x] = (mix(colour[0], r), mix(colour[1], g), mix(colour[2], b), int(oa * 255))

def poly(img, pts, colour):
    fill(img, lambda x, y: inside_poly(x, y, pts), colour)

def rect(img, x0, y0, x1, y1, colour):
    poly(img, [(x0, y0), (x1, y0), (x1, y1), (x0, y1)], colour)

def circle(img, cx, cy, r, colour, inner=0):
    fill(img, lambda x, y: inner ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r ** 2, colour)

def line(img, x0, y0, x1, y1, w, colour):
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy) or 1
    ox, oy = -dy / n * w / 2, dx / n * w / 2
    poly(img, [(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy)], colour)

BLUE, DARK, RED, GOLD, GREEN, GREY, WHITE = (31, 78, 140, 255), (40, 40, 48, 255), (200, 40, 40, 255), (240, 190, 60, 255), (40, 150, 70, 255), (120, 120, 130, 255), (255, 255, 255, 255)

def arrow(img, direction, colour=BLUE):
    pts = [(16, 4), (28, 16), (21, 16), (21, 28), (11, 28), (11, 16), (4, 16)]
    rot = {"up": lambda p: p, "left": lambda p: (p[1], 32 - p[0]), "right": lambda p: (32 - p[1], p[0])}[direction]
    poly(img, [rot(p) for p in pts], colour)

def icon(kind):
    img = canvas()
    if kind == "toolbar2":
        rect(img, 3, 6, 29, 13, GREY); rect(img, 3, 19, 29, 26, BLUE)
    elif kind in ("up", "back", "forward"):
        arrow(img, {"up": "up", "back": "left", "forward": "right"}[kind])
    elif kind == "cut":
        line(img, 9, 4, 22, 22, 3, DARK); line(img, 23, 4, 10, 22, 3, DARK)
        circle(img, 9, 25, 5, RED, 2.5); circle(img, 23, 25, 5, RED, 2.5)
    elif kind == "copy":
        rect(img, 4, 4, 20, 22, GREY); rect(img, 6, 6, 18, 20, WHITE)
        rect(img, 12, 10, 28, 28, BLUE); rect(img, 14, 12, 26, 26, WHITE)
    elif kind == "paste":
        rect(img, 5, 6, 25, 29, GOLD); rect(img, 11, 3, 19, 9, DARK)
        rect(img, 13, 13, 29, 30, BLUE); rect(img, 15, 15, 27, 28, WHITE)
    elif kind == "delete":
        line(img, 7, 7, 25, 25, 5, RED); line(img, 25, 7, 7, 25, 5, RED)
    elif kind == "find":
        circle(img, 13, 13, 9, BLUE, 6); line(img, 19, 19, 28, 28, 4.5, DARK)
    elif kind == "home":
        poly(img, [(16, 3), (30, 16), (26, 16), (26, 29), (6, 29), (6, 16), (2, 16)], BLUE)
        rect(img, 13, 19, 19, 29, WHITE)
    elif kind == "properties":
        rect(img, 5, 3, 27, 29, GREY); rect(img, 7, 5, 25, 27, WHITE)
        for y in (9, 15, 21):
            rect(img, 10, y, 22, y + 2, BLUE)
    elif kind == "encrypt":
        circle(img, 16, 12, 8, DARK, 5); rect(img, 6, 14, 26, 29, GOLD); rect(img, 15, 18, 17, 25, DARK)
    elif kind == "archive":
        rect(img, 4, 8, 28, 29, GOLD); rect(img, 2, 4, 30, 10, (200, 150, 40, 255)); rect(img, 13, 13, 19, 17, DARK)
    elif kind == "send":
        rect(img, 3, 8, 29, 26, WHITE); poly(img, [(3, 8), (29, 8), (16, 18)], BLUE)
        line(img, 3, 8, 3, 26, 1.5, BLUE); line(img, 29, 8, 29, 26, 1.5, BLUE); line(img, 3, 26, 29, 26, 1.5, BLUE)
    elif kind == "network":
        circle(img, 16, 16, 13, GREEN, 10.5); line(img, 3, 16, 29, 16, 2, GREEN); line(img, 16, 3, 16, 29, 2, GREEN)
        fill(img, lambda x, y: 4.5 <= math.hypot((x - 16) * 2, y - 16) <= 7, GREEN)
    elif kind == "star":
        pts = []
        for i in range(10):
            r = 14 if i % 2 == 0 else 6
            a = -math.pi / 2 + i * math.pi / 5
            pts.append((16 + r * math.cos(a), 17 + r * math.sin(a)))
        poly(img, pts, GOLD)
    return img

def half(img):
    out = []
    for y in range(0, S, 2):
        row = []
        for x in range(0, S, 2):
            px = [img[y + j][x + i] for i in (0, 1) for j in (0, 1)]
            a = sum(p[3] for p in px)
            row.append(tuple(sum(p[c] * p[3] for p in px) // a if a else 0 for c in range(3)) + (a // 4,))
        out.append(row)
    return out

def strip(kinds, big):
    icons = [icon(k) for k in kinds]
    if not big:
        icons = [half(i) for i in icons]
    h = len(icons[0])
    return [sum((i[y] for i in icons), []) for y in range(h)]

def write_png(path, rows):
    raw = b"".join(b"\0" + b"".join(struct.pack("4B", *p) for p in r) for r in rows)
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0))
    open(path, "wb").write(data + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

out = sys.argv[1]
STRIPS = {
    "toolbar": ["toolbar2", "up", "cut", "copy", "paste", "delete"],
    "regtoolbar": ["up", "find", "cut", "copy", "paste", "delete"],
    "toolbar2": ["home", "back", "forward", "properties", "find", "encrypt", "archive", "send", "network"],
    "bookmark": ["star"],
}
for name, kinds in STRIPS.items():
    write_png(f"{out}/{name}16.png", strip(kinds, False))
    write_png(f"{out}/{name}32.png", strip(kinds, True))
