#!/usr/bin/env python3
"""Draws the interface pictures of the race, the tutorial, the settings column and the rate popup
from simple shapes (circles, capsules, rounded boxes, a star polygon) and writes them as PNG into
assets/Sprites. Icons are white on transparent where the interface tints them.

    tools/make-ui-sprites.py [OUT_DIR]      (default: assets/Sprites)

Only the standard library: every pixel is the cover of signed-distance shapes, so edges stay
smooth without supersampling.
"""
import math
import os
import struct
import sys
import zlib

WHITE = (255, 255, 255)
INK = (43, 58, 85)
SKIN = (255, 214, 178)
SKIN_SHADE = (236, 180, 140)
GOLD = (255, 200, 58)
GOLD_DARK = (214, 140, 30)
GREY = (120, 132, 156)
SKY = (186, 226, 248)
MINT = (111, 209, 168)
CORAL = (255, 107, 87)
POLE = (255, 214, 80)


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


# ---- shapes: each a function (x, y) -> signed distance in pixels ------------------------------
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def capsule(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1e-9

    def d(x, y):
        t = clamp(((x - ax) * dx + (y - ay) * dy) / ll)
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - r
    return d


def box(cx, cy, hw, hh, r=0.0, angle=0.0):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def d(x, y):
        lx, ly = (x - cx) * c + (y - cy) * s, -(x - cx) * s + (y - cy) * c
        qx, qy = abs(lx) - hw + r, abs(ly) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def polygon(points):
    n = len(points)

    def d(x, y):
        best = 1e9
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            dx, dy = bx - ax, by - ay
            t = clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy))
            best = min(best, math.hypot(x - ax - t * dx, y - ay - t * dy))
            if (ay > y) != (by > y) and x < ax + (y - ay) * dx / (dy or 1e-9):
                inside = not inside
        return -best if inside else best
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def ring(cx, cy, r, t):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - t


def grow(shape, by):
    return lambda x, y: shape(x, y) - by


def star(cx, cy, outer, inner, rounding=0.0):
    pts = []
    for i in range(10):
        a = math.radians(90 + i * 36)
        r = outer if i % 2 == 0 else inner
        pts.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    return grow(polygon(pts), rounding) if rounding else polygon(pts)


# ---- painting ---------------------------------------------------------------------------------
def paint(w, h, layers):
    """layers: (shape, (r, g, b), alpha) drawn in order, each over the ones before."""
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            px, py = x + 0.5, y + 0.5
            r = g = b = 0.0
            a = 0.0
            for shape, colour, alpha in layers:
                cover = clamp(0.5 - shape(px, py)) * alpha
                if cover <= 0:
                    continue
                na = cover + a * (1 - cover)
                r = (colour[0] * cover + r * a * (1 - cover)) / na
                g = (colour[1] * cover + g * a * (1 - cover)) / na
                b = (colour[2] * cover + b * a * (1 - cover)) / na
                a = na
            row += bytes((int(r + 0.5), int(g + 0.5), int(b + 0.5), int(a * 255 + 0.5)))
        rows.append(bytes(row))
    return w, h, rows


def write_png(path, image):
    w, h, rows = image
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# ---- pictures ---------------------------------------------------------------------------------
def gear(s=128):
    c = s / 2
    teeth = [box(c + math.cos(math.radians(a)) * s * 0.36, c + math.sin(math.radians(a)) * s * 0.36, s * 0.08, s * 0.1, 4,
                 a + 90) for a in range(0, 360, 45)]
    body = union(circle(c, c, s * 0.32), *teeth)
    return paint(s, s, [(subtract(body, circle(c, c, s * 0.13)), WHITE, 1)])


def speaker(s=112, on=True):
    body = union(box(s * 0.28, s * 0.5, s * 0.1, s * 0.12, 3), polygon([(s * 0.3, s * 0.38), (s * 0.52, s * 0.18),
                                                                        (s * 0.52, s * 0.82), (s * 0.3, s * 0.62)]))
    layers = [(body, WHITE, 1)]
    if on:
        for r in (0.14, 0.26):
            wave = subtract(ring(s * 0.52, s * 0.5, s * r, s * 0.035), box(s * 0.35, s * 0.5, s * 0.18, s * 0.5))
            layers.append((wave, WHITE, 1))
    else:
        layers.append((capsule(s * 0.62, s * 0.36, s * 0.86, s * 0.64, s * 0.04), WHITE, 1))
        layers.append((capsule(s * 0.62, s * 0.64, s * 0.86, s * 0.36, s * 0.04), WHITE, 1))
    return paint(s, s, layers)


def note(s=112, on=True):
    shape = union(circle(s * 0.34, s * 0.72, s * 0.12), circle(s * 0.7, s * 0.64, s * 0.12),
                  capsule(s * 0.44, s * 0.72, s * 0.44, s * 0.24, s * 0.035), capsule(s * 0.8, s * 0.64, s * 0.8, s * 0.16, s * 0.035),
                  polygon([(s * 0.41, s * 0.2), (s * 0.83, s * 0.1), (s * 0.83, s * 0.24), (s * 0.41, s * 0.34)]))
    layers = [(shape, WHITE, 1)]
    if not on:
        layers = [(subtract(shape, capsule(s * 0.12, s * 0.16, s * 0.88, s * 0.86, s * 0.08)), WHITE, 1),
                  (capsule(s * 0.14, s * 0.18, s * 0.86, s * 0.84, s * 0.04), WHITE, 1)]
    return paint(s, s, layers)


def vibration(s=112, on=True):
    phone = subtract(box(s * 0.5, s * 0.5, s * 0.17, s * 0.3, s * 0.06), box(s * 0.5, s * 0.48, s * 0.11, s * 0.21, 2))
    layers = [(phone, WHITE, 1)]
    if on:
        for side in (-1, 1):
            for k, r in enumerate((0.26, 0.36)):
                x = s * 0.5 + side * s * r
                layers.append((capsule(x, s * (0.36 - k * 0.04), x, s * (0.64 + k * 0.04), s * 0.03), WHITE, 1))
    else:
        layers.append((capsule(s * 0.16, s * 0.16, s * 0.84, s * 0.84, s * 0.04), WHITE, 1))
    return paint(s, s, layers)


def shield(s=112):
    body = polygon([(s * 0.5, s * 0.12), (s * 0.82, s * 0.24), (s * 0.78, s * 0.58), (s * 0.5, s * 0.9), (s * 0.22, s * 0.58),
                    (s * 0.18, s * 0.24)])
    tick = union(capsule(s * 0.36, s * 0.5, s * 0.46, s * 0.62, s * 0.045), capsule(s * 0.46, s * 0.62, s * 0.66, s * 0.38, s * 0.045))
    return paint(s, s, [(subtract(grow(body, 2), tick), WHITE, 1)])


def camera(s=112):
    body = subtract(box(s * 0.5, s * 0.5, s * 0.32, s * 0.32, s * 0.1), box(s * 0.5, s * 0.5, s * 0.25, s * 0.25, s * 0.06))
    lens = ring(s * 0.5, s * 0.5, s * 0.12, s * 0.035)
    return paint(s, s, [(body, WHITE, 1), (lens, WHITE, 1), (circle(s * 0.68, s * 0.32, s * 0.035), WHITE, 1)])


def letter_f(s=112):
    hook = subtract(ring(s * 0.68, s * 0.4, s * 0.18, s * 0.06),
                    union(box(s * 0.68 + s * 0.5, s * 0.5, s * 0.5, s, 0), box(s * 0.5, s * 0.4 + s * 0.5, s, s * 0.5, 0)))
    f = union(capsule(s * 0.5, s * 0.88, s * 0.5, s * 0.4, s * 0.06), capsule(s * 0.34, s * 0.52, s * 0.68, s * 0.52, s * 0.05),
              hook, capsule(s * 0.68, s * 0.22, s * 0.74, s * 0.22, s * 0.06))
    return paint(s, s, [(f, WHITE, 1)])


def bird(s=112):
    body = union(circle(s * 0.46, s * 0.56, s * 0.2), circle(s * 0.66, s * 0.36, s * 0.11),
                 polygon([(s * 0.74, s * 0.3), (s * 0.9, s * 0.26), (s * 0.76, s * 0.42)]),
                 polygon([(s * 0.3, s * 0.5), (s * 0.12, s * 0.3), (s * 0.22, s * 0.62)]),
                 polygon([(s * 0.28, s * 0.66), (s * 0.12, s * 0.74), (s * 0.4, s * 0.76)]))
    return paint(s, s, [(body, WHITE, 1)])


def star_picture(s=140, on=True):
    c = s / 2
    shape = star(c, c * 1.04, s * 0.46, s * 0.2, 3)
    if on:
        return paint(s, s, [(grow(shape, 3), GOLD_DARK, 1), (shape, GOLD, 1),
                            (star(c - s * 0.04, c * 0.98, s * 0.22, s * 0.1), (255, 236, 150), 0.8)])
    return paint(s, s, [(grow(shape, 3), (70, 82, 110), 1), (shape, (150, 162, 186), 1)])


def hand_shapes(ox, oy, k, pressed):
    """A pointing hand (index finger up), k pixels per unit, its fingertip near (ox, oy)."""
    dip = 0.12 if pressed else 0.0
    def P(x, y):
        return ox + x * k, oy + (y + dip) * k
    palm = box(*P(0.1, 1.22), 0.42 * k, 0.42 * k, 0.16 * k, -8)
    index = capsule(*P(0.0, 0.14), *P(0.0, 1.0), 0.14 * k)
    fingers = union(capsule(*P(0.26, 0.86), *P(0.3, 1.02), 0.13 * k), capsule(*P(0.48, 0.94), *P(0.5, 1.08), 0.12 * k),
                    capsule(*P(0.62, 1.06), *P(0.62, 1.2), 0.11 * k))
    thumb = capsule(*P(-0.34, 1.1), *P(-0.16, 0.84), 0.14 * k)
    cuff = box(*P(0.14, 1.78), 0.36 * k, 0.16 * k, 0.06 * k, -8)
    return union(palm, index, fingers, thumb), cuff


def hand(w=200, h=260):
    shape, cuff = hand_shapes(w * 0.42, h * 0.08, h * 0.44, False)
    return paint(w, h, [(grow(shape, 6), INK, 1), (grow(cuff, 6), INK, 1), (shape, WHITE, 1),
                        (cuff, (92, 178, 240), 1)])


def tutorial_card(w=720, h=520):
    """Two panels: the finger held on the screen while the pole bends, then lifted as the runner
    flies off the pole."""
    layers = []
    for i, pressed in enumerate((True, False)):
        x0 = 20 + i * (w / 2)
        pw = w / 2 - 40
        screen = box(x0 + pw / 2, h * 0.5, pw / 2, h * 0.46, 36)
        layers += [(grow(screen, 5), INK, 1), (screen, SKY, 1),
                   (box(x0 + pw / 2, h * 0.86, pw / 2 - 2, h * 0.08, 4), MINT, 1)]
        cx = x0 + pw * 0.5
        if pressed:
            # The runner on the ground, the pole planted and bending ahead.
            def bezier(t):
                ax, ay, qx, qy, bx, by = cx - 96, h * 0.62, cx - 30, h * 0.5, cx - 20, h * 0.86
                return ((1 - t) ** 2 * ax + 2 * (1 - t) * t * qx + t * t * bx, (1 - t) ** 2 * ay + 2 * (1 - t) * t * qy + t * t * by)
            pole = union(*[capsule(*bezier(i / 12), *bezier((i + 1) / 12), 6) for i in range(12)])
            runner = union(circle(cx - 110, h * 0.52, 22), capsule(cx - 110, h * 0.58, cx - 110, h * 0.7, 18),
                           capsule(cx - 110, h * 0.7, cx - 124, h * 0.78, 10), capsule(cx - 110, h * 0.7, cx - 96, h * 0.78, 10))
            layers += [(pole, POLE, 1), (runner, CORAL, 1)]
            ring_shape = ring(cx + 70, h * 0.44, 50, 6)
            layers += [(ring_shape, WHITE, 0.9)]
            finger, cuff = hand_shapes(cx + 70, h * 0.42, 120, True)
        else:
            # The runner thrown high off the pole, the finger lifted.
            runner = union(circle(cx - 20, h * 0.22, 22), capsule(cx - 30, h * 0.28, cx - 50, h * 0.38, 18),
                           capsule(cx - 50, h * 0.38, cx - 80, h * 0.36, 10), capsule(cx - 50, h * 0.38, cx - 70, h * 0.46, 10))
            arc = union(*[circle(cx - 140 + 28 * t, h * 0.62 - 60 * math.sin(t / 4 * math.pi / 2), 5) for t in range(0, 5)])
            layers += [(arc, WHITE, 0.8), (runner, CORAL, 1)]
            finger, cuff = hand_shapes(cx + 70, h * 0.3, 120, False)
            for a in (-30, 0, 30):
                dx, dy = math.sin(math.radians(a)), -math.cos(math.radians(a))
                layers.append((capsule(cx + 70 + dx * 40, h * 0.28 + dy * 40, cx + 70 + dx * 70, h * 0.28 + dy * 70, 6), WHITE, 1))
        layers += [(grow(finger, 6), INK, 1), (grow(cuff, 6), INK, 1), (finger, SKIN, 1), (cuff, (92, 178, 240), 1)]
    return paint(w, h, layers)


def finger_print(s=220):
    return paint(s, s, [(ring(s / 2, s / 2, s * 0.4, s * 0.035), WHITE, 1), (ring(s / 2, s / 2, s * 0.26, s * 0.03), WHITE, 0.8),
                        (circle(s / 2, s / 2, s * 0.14), WHITE, 0.9)])


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "Sprites")
    pictures = {
        "Gear": gear(), "SoundOn": speaker(on=True), "SoundOff": speaker(on=False), "MusicOn": note(on=True),
        "MusicOff": note(on=False), "VibrationOn": vibration(on=True), "VibrationOff": vibration(on=False),
        "Privacy": shield(), "SocialBird": bird(), "SocialF": letter_f(), "SocialCamera": camera(),
        "StarOn": star_picture(on=True), "StarOff": star_picture(on=False), "Hand": hand(),
        "TutorialCard": tutorial_card(), "FingerPrint": finger_print(),
    }
    for name, image in pictures.items():
        write_png(os.path.join(out, name + ".png"), image)
        print(name)


if __name__ == "__main__":
    main()
