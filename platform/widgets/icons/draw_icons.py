#!/usr/bin/env python3
"""Draws the tool-bar pictures of the main window as 32x32 PNG files.

Run it from this folder after changing a picture; the PNG files are committed and compiled
into the program through icons.qrc. Standard library only: every shape is a test of a point,
painted with 4x4 supersampling and written through zlib.
"""
import math
import struct
import zlib

SIZE = 32
SS = 4


class Canvas:
    def __init__(self):
        n = SIZE * SS
        self.px = [[(0.0, 0.0, 0.0, 0.0) for _ in range(n)] for _ in range(n)]

    def paint(self, inside, color, alpha=1.0):
        r, g, b = [c / 255.0 for c in color]
        n = SIZE * SS
        for j in range(n):
            y = (j + 0.5) / SS
            row = self.px[j]
            for i in range(n):
                x = (i + 0.5) / SS
                if inside(x, y):
                    pr, pg, pb, pa = row[i]
                    a = alpha + pa * (1 - alpha)
                    if a <= 0:
                        continue
                    row[i] = ((r * alpha + pr * pa * (1 - alpha)) / a,
                              (g * alpha + pg * pa * (1 - alpha)) / a,
                              (b * alpha + pb * pa * (1 - alpha)) / a, a)

    def png(self, path):
        raw = bytearray()
        for y in range(SIZE):
            raw.append(0)
            for x in range(SIZE):
                acc = [0.0, 0.0, 0.0, 0.0]
                for j in range(SS):
                    for i in range(SS):
                        r, g, b, a = self.px[y * SS + j][x * SS + i]
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                a = acc[3] / (SS * SS)
                if a > 0:
                    rgb = [min(255, round(c / acc[3] * 255)) for c in acc[:3]]
                else:
                    rgb = [0, 0, 0]
                raw += bytes(rgb + [round(a * 255)])

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
            f.write(chunk(b"IEND", b""))


# Shapes: functions of (x, y) in pixels of the 32x32 picture.
def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, w):
    return lambda x, y: (r - w) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def frame(x0, y0, x1, y1, w):
    outer = rect(x0, y0, x1, y1)
    inner = rect(x0 + w, y0 + w, x1 - w, y1 - w)
    return lambda x, y: outer(x, y) and not inner(x, y)


def line(x0, y0, x1, y1, w):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (w / 2) ** 2
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for k in range(n):
            xa, ya = points[k]
            xb, yb = points[(k + 1) % n]
            if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                hit = not hit
        return hit
    return inside


def arc(cx, cy, r, w, start, end):
    """A stroke along a circle from angle start to end (degrees, clockwise from 12 o'clock)."""
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if not (r - w / 2 <= d <= r + w / 2):
            return False
        a = math.degrees(math.atan2(x - cx, cy - y)) % 360
        return (start <= a <= end) if start <= end else (a >= start or a <= end)
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


INK = (40, 40, 48)
WHITE = (255, 255, 255)
RED = (200, 40, 40)
BLUE = (40, 90, 180)
LIGHTBLUE = (120, 170, 230)
GREEN = (40, 150, 70)
YELLOW = (245, 205, 50)
ORANGE = (235, 140, 40)
PAPER = (250, 250, 245)
BROWN = (140, 90, 50)
GREY = (150, 150, 160)


def page(c, x0=7, y0=3, x1=25, y1=29):
    c.paint(rect(x0, y0, x1, y1), PAPER)
    c.paint(frame(x0, y0, x1, y1, 1.3), INK)


def draw_exit(c):
    c.paint(rect(5, 3, 19, 29), BROWN)
    c.paint(frame(5, 3, 19, 29, 1.3), INK)
    c.paint(circle(16, 16, 1.3), YELLOW)
    c.paint(line(14, 16, 27, 16, 3), RED)
    c.paint(polygon([(30, 16), (24, 10), (24, 22)]), RED)


def draw_label_wizard(c):
    c.paint(polygon([(3, 10), (9, 4), (23, 4), (23, 16), (9, 16)]), YELLOW)
    c.paint(circle(8.5, 10, 1.6), INK)
    c.paint(line(12, 8, 20, 8, 1.4), INK)
    c.paint(line(12, 12, 20, 12, 1.4), INK)
    c.paint(line(10, 29, 24, 15, 3), INK)
    star = [(25, 11), (26.5, 14.5), (30, 15), (27.5, 17.5), (28, 21), (25, 19.2), (22, 21),
            (22.5, 17.5), (20, 15), (23.5, 14.5)]
    c.paint(polygon(star), ORANGE)


def draw_dok_stand(c):
    c.paint(rect(4, 4, 28, 22), PAPER)
    c.paint(frame(4, 4, 28, 22, 1.3), INK)
    for y in (9, 13, 17):
        c.paint(line(8, y, 20, y, 1.4), GREY)
    c.paint(polygon([(19, 24), (17, 31), (21, 29), (23, 31), (23, 24)]), RED)
    c.paint(polygon([(23, 24), (23, 31), (25, 29), (29, 31), (27, 24)]), RED)
    c.paint(circle(23, 21, 5), ORANGE)
    c.paint(ring(23, 21, 5, 1.2), INK)


def draw_fast_log(c):
    page(c, 4, 3, 22, 29)
    for y in (9, 13, 17, 21):
        c.paint(line(8, y, 18, y, 1.4), GREY)
    c.paint(polygon([(24, 2), (16, 17), (22, 17), (18, 30), (29, 12), (23, 12), (28, 2)]), YELLOW)
    c.paint(lambda x, y: polygon([(24, 2), (16, 17), (22, 17), (18, 30), (29, 12), (23, 12),
                                  (28, 2)])(x, y) and not polygon(
        [(24.8, 3.5), (18.2, 15.8), (23.6, 15.8), (20.5, 26), (27, 13.3), (21.4, 13.3),
         (26.3, 3.5)])(x, y), INK)


def draw_qsl_databases(c):
    c.paint(circle(16, 16, 13), (200, 205, 215))
    c.paint(arc(16, 16, 9, 3, 200, 330), (120, 200, 240))
    c.paint(arc(16, 16, 9, 3, 20, 150), (240, 160, 210))
    c.paint(ring(16, 16, 13, 1.3), INK)
    c.paint(circle(16, 16, 4), WHITE)
    c.paint(ring(16, 16, 4, 1.2), INK)


def draw_callbook(c):
    c.paint(rect(6, 3, 27, 29), BLUE)
    c.paint(rect(6, 3, 9, 29), (30, 60, 130))
    c.paint(frame(6, 3, 27, 29, 1.3), INK)
    c.paint(rect(12, 8, 24, 14), PAPER)
    c.paint(line(14, 11, 22, 11, 1.2), INK)


def draw_option(c):
    teeth = []
    for k in range(8):
        a = math.radians(k * 45)
        teeth.append(line(16 + 9 * math.sin(a), 16 - 9 * math.cos(a),
                          16 + 13 * math.sin(a), 16 - 13 * math.cos(a), 4.5))
    c.paint(union(circle(16, 16, 10), *teeth), GREY)
    c.paint(ring(16, 16, 10, 1.2), INK)
    c.paint(circle(16, 16, 4), WHITE)
    c.paint(ring(16, 16, 4, 1.2), INK)


def draw_statistik(c):
    c.paint(line(4, 28, 29, 28, 1.6), INK)
    c.paint(line(4, 3, 4, 28, 1.6), INK)
    for x0, top, color in ((7, 18, BLUE), (13, 9, GREEN), (19, 14, ORANGE), (25, 5, RED)):
        c.paint(rect(x0, top, x0 + 4, 27), color)
        c.paint(frame(x0, top, x0 + 4, 27, 1), INK)


def draw_logbuch_liste(c):
    page(c, 4, 3, 28, 29)
    for y, color in ((9, BLUE), (14, GREEN), (19, ORANGE), (24, RED)):
        c.paint(rect(7, y - 1.5, 10, y + 1.5), color)
        c.paint(line(13, y, 25, y, 1.6), INK)


def draw_program(c):
    """The program's own picture, for the desktop's menu: a logbook page and an antenna."""
    page(c, 3, 5, 21, 30)
    for y, color in ((11, BLUE), (16, GREEN), (21, ORANGE), (26, RED)):
        c.paint(rect(5.5, y - 1.3, 8, y + 1.3), color)
        c.paint(line(10, y, 18.5, y, 1.4), INK)
    c.paint(line(26, 8, 26, 30, 1.6), INK)
    c.paint(line(21, 30, 26, 8, 1.2), INK)
    c.paint(line(31, 30, 26, 8, 1.2), INK)
    c.paint(arc(26, 7, 3.5, 1.2, 290, 70), BLUE)
    c.paint(arc(26, 7, 6, 1.2, 295, 65), BLUE)


def draw_frequenzliste(c):
    def wave(x, y):
        yy = 16 - 8 * math.sin((x - 3) / 26 * 4 * math.pi)
        return 3 <= x <= 29 and abs(y - yy) <= 1.6
    c.paint(line(3, 16, 29, 16, 1), GREY)
    c.paint(wave, BLUE)
    c.paint(line(3, 29, 29, 29, 1.5), INK)
    for x in range(5, 30, 6):
        c.paint(line(x, 27, x, 29, 1.2), INK)


def draw_organisationen(c):
    c.paint(circle(10, 10, 4.5), ORANGE)
    c.paint(polygon([(3, 27), (4, 18), (10, 16), (16, 18), (17, 27)]), ORANGE)
    c.paint(circle(22, 11, 4.5), BLUE)
    c.paint(polygon([(15, 28), (16, 19), (22, 17), (28, 19), (29, 28)]), BLUE)
    c.paint(ring(22, 11, 4.5, 1.1), INK)
    c.paint(ring(10, 10, 4.5, 1.1), INK)


def draw_earth_time(c):
    c.paint(circle(16, 16, 13), LIGHTBLUE)
    c.paint(polygon([(8, 7), (15, 6), (17, 11), (13, 15), (14, 22), (10, 23), (7, 16), (5, 12)]),
            GREEN)
    c.paint(polygon([(19, 14), (26, 13), (28, 19), (24, 26), (20, 24), (21, 19)]), GREEN)
    c.paint(ring(16, 16, 13, 1.3), INK)


def draw_utc(c):
    c.paint(circle(16, 16, 13), WHITE)
    c.paint(ring(16, 16, 13, 1.6), INK)
    for k in range(12):
        a = math.radians(k * 30)
        c.paint(line(16 + 10 * math.sin(a), 16 - 10 * math.cos(a),
                     16 + 11.5 * math.sin(a), 16 - 11.5 * math.cos(a), 1.3), INK)
    c.paint(line(16, 16, 16, 7, 2), INK)
    c.paint(line(16, 16, 22, 19, 2), INK)
    c.paint(circle(16, 16, 1.6), RED)


def draw_merkzettel(c):
    c.paint(polygon([(4, 4), (28, 4), (28, 21), (21, 28), (4, 28)]), YELLOW)
    c.paint(polygon([(28, 21), (21, 21), (21, 28)]), ORANGE)
    c.paint(line(8, 10, 24, 10, 1.4), BROWN)
    c.paint(line(8, 15, 24, 15, 1.4), BROWN)
    c.paint(line(8, 20, 17, 20, 1.4), BROWN)


def draw_schedule(c):
    c.paint(rect(4, 6, 28, 29), PAPER)
    c.paint(rect(4, 6, 28, 11), RED)
    c.paint(frame(4, 6, 28, 29, 1.3), INK)
    c.paint(line(10, 3, 10, 8, 2), INK)
    c.paint(line(22, 3, 22, 8, 2), INK)
    for row in range(3):
        for col in range(4):
            x, y = 7.5 + col * 5.5, 15 + row * 4.5
            c.paint(rect(x, y, x + 3, y + 2.5), GREY)


def draw_tip(c):
    c.paint(circle(16, 12, 9), YELLOW)
    c.paint(polygon([(11, 18), (21, 18), (19.5, 23), (12.5, 23)]), YELLOW)
    c.paint(ring(16, 12, 9, 1.3), INK)
    c.paint(rect(12, 23, 20, 28), GREY)
    c.paint(line(12, 25, 20, 25, 1), INK)
    c.paint(line(16, 9, 16, 17, 1.2), ORANGE)


def draw_help(c):
    c.paint(circle(16, 16, 14), BLUE)
    c.paint(arc(16, 12, 5, 3.2, 270, 150), WHITE)
    c.paint(line(18.2, 16.5, 16, 19, 3.2), WHITE)
    c.paint(line(16, 19, 16, 21, 3.2), WHITE)
    c.paint(circle(16, 25.5, 2), WHITE)


def draw_qsl_routes(c):
    c.paint(rect(3, 8, 21, 24), PAPER)
    c.paint(frame(3, 8, 21, 24, 1.3), INK)
    c.paint(line(3, 8, 12, 16, 1.3), INK)
    c.paint(line(21, 8, 12, 16, 1.3), INK)
    c.paint(line(16, 20, 27, 20, 3), GREEN)
    c.paint(polygon([(31, 20), (25, 14), (25, 26)]), GREEN)


def draw_qrz_database(c):
    c.paint(circle(13, 13, 9), LIGHTBLUE)
    c.paint(ring(13, 13, 9, 2), INK)
    c.paint(line(19.5, 19.5, 28, 28, 4), BROWN)


def draw_no_filter(c):
    funnel = [(3, 4), (25, 4), (17, 15), (17, 26), (11, 29), (11, 15)]
    c.paint(polygon(funnel), LIGHTBLUE)
    c.paint(lambda x, y: polygon(funnel)(x, y) and not polygon(
        [(6, 5.5), (22, 5.5), (15.6, 14.5), (15.6, 25.2), (12.4, 26.8), (12.4, 14.5)])(x, y), INK)
    c.paint(line(19, 17, 29, 27, 3.4), RED)
    c.paint(line(29, 17, 19, 27, 3.4), RED)


def draw_portrait(c):
    page(c, 8, 3, 24, 29)
    for y in (9, 13, 17, 21):
        c.paint(line(11, y, 21, y, 1.4), GREY)


def draw_landscape(c):
    page(c, 3, 8, 29, 24)
    for y in (13, 17, 21):
        c.paint(line(6, y, 26, y, 1.4), GREY)


ICONS = {
    "btnExit": draw_exit,
    "btnLabelWizard": draw_label_wizard,
    "btnDokStand": draw_dok_stand,
    "btnFastLog": draw_fast_log,
    "btnQslDatabases": draw_qsl_databases,
    "btnCallbook": draw_callbook,
    "btnOption": draw_option,
    "btnStatistikLogbuch": draw_statistik,
    "btnLogbuchListe": draw_logbuch_liste,
    "btnFrequenzliste": draw_frequenzliste,
    "btnAfuOrganisationen": draw_organisationen,
    "btnEarthTime": draw_earth_time,
    "btnUtc": draw_utc,
    "btnMerkzettel": draw_merkzettel,
    "btnSchedule": draw_schedule,
    "btnTipOfTheDay": draw_tip,
    "btnHilfeAnzeigen": draw_help,
    "btnQslRoutes": draw_qsl_routes,
    "btnQrzDatabase": draw_qrz_database,
    "NoFilter": draw_no_filter,
    "Portrait": draw_portrait,
    "Landscape": draw_landscape,
}

if __name__ == "__main__":
    for name, draw in ICONS.items():
        canvas = Canvas()
        draw(canvas)
        canvas.png(name + ".png")
    # The program's picture goes into the program folder with the other program files.
    canvas = Canvas()
    draw_program(canvas)
    canvas.png("../../data/progfiles/murvex.png")
