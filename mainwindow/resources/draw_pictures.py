#!/usr/bin/env python3
"""Draws the pictures of the splash window and the tip of the day.

STARTUPLOGO.png (624 x 450): a night-blue world map with a receiving antenna and its waves,
dark enough for the pale yellow texts that the splash window writes over it. The land comes
from platform/widgets/worldmap/land-110m.txt (Natural Earth, public domain).
imgLight0.png, imgLight1.png (32 x 32): an unlit light bulb and a lit one with rays, in the
style of the tool-bar pictures (platform/widgets/icons/draw_icons.py, whose canvas is reused).
btnClose.png, btnMerkerNew.png, btnMerkerEdit.png, btnMerkerDelete.png (32 x 32): the tool bar
of the notes pad: close the pad, new, edit and delete a note.

Run it from the repository's top folder after changing a picture; the PNG files are committed
and compiled into the program through mainwindow/resources.qrc. Standard library only.
"""
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "platform", "icons"))
import draw_icons as icons  # noqa: E402

W, H = 624, 450


def write_png(path, width, height, rows):
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for r, g, b in row:
            raw += bytes((max(0, min(255, round(r))), max(0, min(255, round(g))),
                          max(0, min(255, round(b)))))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def blend(pixel, color, alpha):
    return tuple(p * (1 - alpha) + c * alpha for p, c in zip(pixel, color))


def land_rings():
    path = os.path.join(HERE, "..", "..", "platform", "worldmap", "land-110m.txt")
    rings = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            ring = []
            for pair in line.split():
                x, y = pair.split(",")
                ring.append((int(x) / 10.0, int(y) / 10.0))
            rings.append(ring)
    return rings


def fill_rings(img, rings, to_pixel, color, alpha, sub=3):
    """Fills the rings with the odd-even rule; each pixel row is sampled `sub` times, the
    span ends with their fractional coverage."""
    edges = []
    for ring in rings:
        pts = [to_pixel(x, y) for x, y in ring]
        for k in range(len(pts)):
            edges.append((pts[k], pts[(k + 1) % len(pts)]))
    for py in range(H):
        cover = [0.0] * (W + 1)
        for s in range(sub):
            y = py + (s + 0.5) / sub
            xs = sorted((xa + (y - ya) * (xb - xa) / (yb - ya))
                        for (xa, ya), (xb, yb) in edges if (ya > y) != (yb > y))
            for k in range(0, len(xs) - 1, 2):
                x0, x1 = max(0.0, xs[k]), min(float(W), xs[k + 1])
                if x1 <= x0:
                    continue
                i0, i1 = int(x0), int(x1)
                if i0 == i1:
                    cover[i0] += (x1 - x0) / sub
                    continue
                cover[i0] += (i0 + 1 - x0) / sub
                for i in range(i0 + 1, i1):
                    cover[i] += 1.0 / sub
                if i1 < W:
                    cover[i1] += (x1 - i1) / sub
        row = img[py]
        for px in range(W):
            if cover[px] > 0:
                row[px] = blend(row[px], color, alpha * min(1.0, cover[px]))


def paint_shape(img, inside, box, color, alpha=1.0, ss=3):
    x0, y0, x1, y1 = [int(v) for v in box]
    for py in range(max(0, y0), min(H, y1 + 1)):
        for px in range(max(0, x0), min(W, x1 + 1)):
            hits = sum(inside(px + (i + 0.5) / ss, py + (j + 0.5) / ss)
                       for i in range(ss) for j in range(ss))
            if hits:
                img[py][px] = blend(img[py][px], color, alpha * hits / (ss * ss))


def draw_logo(path):
    # Night sky: deep blue at the top, a little lighter towards the horizon.
    img = []
    for py in range(H):
        t = py / (H - 1)
        img.append([(12 + 18 * t, 22 + 30 * t, 58 + 40 * t)] * W)
        img[-1] = list(img[-1])

    # Graticule, very faint.
    def to_pixel(lon, lat):
        return (lon + 180.0) / 360.0 * W, (90.0 - lat) / 180.0 * H
    for lon in range(-180, 181, 30):
        x = int((lon + 180) / 360 * (W - 1))
        for py in range(H):
            img[py][x] = blend(img[py][x], (90, 120, 170), 0.25)
    for lat in range(-60, 61, 30):
        y = int((90 - lat) / 180 * (H - 1))
        for px in range(W):
            img[y][px] = blend(img[y][px], (90, 120, 170), 0.25)

    fill_rings(img, land_rings(), to_pixel, (46, 96, 120), 0.85)

    # A mast with a dipole at the lower right, and its waves.
    mast_x, top_y, foot_y = 540, 250, 430
    paint_shape(img, icons.line(mast_x, top_y, mast_x, foot_y, 5), (mast_x - 6, top_y - 6,
                mast_x + 6, foot_y + 6), (200, 205, 215))
    for k in range(6):
        y = top_y + 25 + k * 28
        paint_shape(img, icons.line(mast_x - 14, y, mast_x + 14, y + 14, 2),
                    (mast_x - 18, y - 4, mast_x + 18, y + 18), (170, 175, 190))
    paint_shape(img, icons.line(mast_x - 60, top_y + 8, mast_x + 60, top_y + 8, 3),
                (mast_x - 64, top_y + 2, mast_x + 64, top_y + 14), (220, 225, 235))
    for r, alpha in ((45, 0.8), (75, 0.6), (105, 0.4)):
        for start, end in ((300, 350), (10, 60)):
            paint_shape(img, icons.arc(mast_x, top_y, r, 4, start, end),
                        (mast_x - r - 4, top_y - r - 4, mast_x + r + 4, top_y + 4),
                        (255, 220, 120), alpha)
    # A few stars.
    for sx, sy in ((40, 30), (120, 70), (300, 20), (420, 60), (590, 35), (220, 110),
                   (500, 120), (70, 150)):
        paint_shape(img, icons.circle(sx, sy, 1.5), (sx - 3, sy - 3, sx + 3, sy + 3),
                    (255, 250, 220), 0.9)
    write_png(path, W, H, img)


def draw_bulb(c, lit):
    glass = icons.YELLOW if lit else (235, 235, 225)
    if lit:
        for angle in range(0, 360, 45):
            if 110 < angle < 250:
                continue
            a = math.radians(angle)
            c.paint(icons.line(16 + 11.5 * math.sin(a), 12 - 11.5 * math.cos(a),
                               16 + 15 * math.sin(a), 12 - 15 * math.cos(a), 1.4), icons.ORANGE)
    c.paint(icons.circle(16, 12, 8), glass)
    c.paint(icons.polygon([(11, 17), (21, 17), (19.5, 22), (12.5, 22)]), glass)
    c.paint(icons.ring(16, 12, 8, 1.2), icons.INK)
    c.paint(icons.rect(12, 22, 20, 27), icons.GREY)
    c.paint(icons.line(12, 24, 20, 24, 1), icons.INK)
    c.paint(icons.rect(14, 27, 18, 29), icons.INK)
    filament = icons.ORANGE if lit else icons.GREY
    c.paint(icons.line(14, 17, 15, 11, 1), filament)
    c.paint(icons.line(18, 17, 17, 11, 1), filament)
    c.paint(icons.line(15, 11, 17, 11, 1), filament)


def note(c):
    c.paint(icons.polygon([(5, 4), (24, 4), (24, 18), (17, 25), (5, 25)]), icons.YELLOW)
    c.paint(icons.polygon([(24, 18), (17, 18), (17, 25)]), icons.ORANGE)
    c.paint(icons.line(9, 9, 20, 9, 1.4), icons.BROWN)
    c.paint(icons.line(9, 14, 20, 14, 1.4), icons.BROWN)


def draw_close(c):
    c.paint(icons.rect(4, 6, 28, 27), icons.PAPER)
    c.paint(icons.rect(4, 6, 28, 11), icons.BLUE)
    c.paint(icons.frame(4, 6, 28, 27, 1.3), icons.INK)
    c.paint(icons.line(11, 15, 21, 24, 2.4), icons.RED)
    c.paint(icons.line(21, 15, 11, 24, 2.4), icons.RED)


def draw_merker_new(c):
    note(c)
    c.paint(icons.circle(23, 23, 7), icons.GREEN)
    c.paint(icons.line(23, 19, 23, 27, 2.2), icons.WHITE)
    c.paint(icons.line(19, 23, 27, 23, 2.2), icons.WHITE)


def draw_merker_edit(c):
    note(c)
    c.paint(icons.line(14, 28, 28, 14, 4.5), icons.ORANGE)
    c.paint(icons.line(26.5, 15.5, 28.5, 13.5, 4.5), icons.RED)
    c.paint(icons.polygon([(11, 30), (12.5, 25.5), (15.5, 28.5)]), icons.INK)


def draw_merker_delete(c):
    note(c)
    c.paint(icons.rect(17, 17, 29, 30), icons.GREY)
    c.paint(icons.rect(15.5, 15, 30.5, 17.5), icons.INK)
    for x in (20, 23, 26):
        c.paint(icons.line(x, 19.5, x, 28, 1.2), icons.INK)


def main():
    for name, lit in (("imgLight0.png", False), ("imgLight1.png", True)):
        c = icons.Canvas()
        draw_bulb(c, lit)
        c.png(os.path.join(HERE, name))
    for name, draw in (("btnClose.png", draw_close), ("btnMerkerNew.png", draw_merker_new),
                       ("btnMerkerEdit.png", draw_merker_edit),
                       ("btnMerkerDelete.png", draw_merker_delete)):
        c = icons.Canvas()
        draw(c)
        c.png(os.path.join(HERE, name))
    if "--icons-only" not in sys.argv:
        draw_logo(os.path.join(HERE, "STARTUPLOGO.png"))


if __name__ == "__main__":
    main()
