#!/usr/bin/env python3
"""Draws the Kestro icon -- a runner vaulting over a hazard block on a bent pole -- from the game's
own kind of shapes (capsules, circles, a rounded slab), and writes it as PNG at the hicolor sizes.

    tools/make-icon.py [OUT_DIR]      (default: app/icons)

Only the standard library: every pixel is the cover of signed-distance shapes, so edges are
smooth at every size without supersampling. Lines never get thinner than about one pixel, so the
small sizes stay readable.
"""
import math
import os
import struct
import sys
import zlib

SIZES = [16, 24, 32, 48, 64, 128, 256, 512]

# Colours of the game: mint and coral on a pale sky, hazard red and yellow, a dark ink.
SKY_TOP = (92, 178, 240)
SKY_LOW = (186, 226, 248)
MINT = (111, 209, 168)
MINT_TOP = (160, 232, 200)
CORAL = (255, 107, 87)
HAZARD_RED = (226, 58, 52)
HAZARD_YELLOW = (255, 200, 58)
POLE = (255, 214, 80)
INK = (43, 58, 85)
WHITE = (255, 255, 255)


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def rounded_box_distance(px, py, cx, cy, hw, hh, r):
    qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r


def bezier(a, c, b, steps):
    return [((1 - t) ** 2 * a[0] + 2 * (1 - t) * t * c[0] + t * t * b[0],
             (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * c[1] + t * t * b[1])
            for t in (i / steps for i in range(steps + 1))]


# ---- the drawing, in unit coordinates (0..1, y down) ------------------------------------------

HEAD = (0.395, 0.20)
SHOULDER = (0.46, 0.29)
HIP = (0.34, 0.43)
POLE_PATH = bezier((0.80, 0.775), (0.80, 0.40), (0.61, 0.29), 24)
HANDS = POLE_PATH[-1]        # the top hand at the pole's end
LOW_HAND = POLE_PATH[-4]     # the other a little lower
ELBOW = (0.55, 0.235)
LOW_ELBOW = (0.54, 0.34)
KNEE_A, FOOT_A = (0.235, 0.395), (0.145, 0.465)
KNEE_B, FOOT_B = (0.315, 0.545), (0.215, 0.60)
BLOCK = (0.56, 0.735, 0.13, 0.055)  # centre x, y, half width, half height


def shapes(px, py, pixel):
    """Yields (colour, signed distance) from back to front."""
    line = lambda w: max(w, 0.9 * pixel)  # half widths never under about one pixel across
    # The tile: sky, then the track slab with its lighter top face.
    tile = rounded_box_distance(px, py, 0.5, 0.5, 0.5, 0.5, 0.2)
    t = clamp(py / 0.75)
    sky = tuple(int(SKY_TOP[i] + (SKY_LOW[i] - SKY_TOP[i]) * t) for i in range(3))
    yield sky, tile
    yield MINT, max(tile, 0.76 - py)
    yield MINT_TOP, max(tile, 0.76 - py, py - 0.80)
    # Speed lines behind the runner.
    for y, x0, x1 in ((0.27, 0.10, 0.27), (0.35, 0.06, 0.22), (0.43, 0.08, 0.17)):
        yield WHITE, segment_distance(px, py, x0, y, x1, y) - line(0.016)
    # The hazard block the runner clears: red with a yellow stripe.
    cx, cy, hw, hh = BLOCK
    block = rounded_box_distance(px, py, cx, cy, hw, hh, 0.02)
    yield INK, block - line(0.012)
    yield HAZARD_RED, block
    stripe = abs((px - cx) + (py - cy)) - 0.035
    yield HAZARD_YELLOW, max(block, stripe)
    # The bent pole, planted beyond the block, with a dark rim.
    d = min(segment_distance(px, py, *POLE_PATH[i], *POLE_PATH[i + 1]) for i in range(len(POLE_PATH) - 1))
    yield INK, d - line(0.030)
    yield POLE, d - line(0.018)
    # The runner: capsule limbs and body, a round head, all coral with a dark rim.
    limbs = [(HIP, KNEE_A, 0.030), (KNEE_A, FOOT_A, 0.026), (HIP, KNEE_B, 0.030), (KNEE_B, FOOT_B, 0.026),
             (SHOULDER, ELBOW, 0.024), (ELBOW, HANDS, 0.022), (SHOULDER, LOW_ELBOW, 0.024),
             (LOW_ELBOW, LOW_HAND, 0.022)]
    body = segment_distance(px, py, *HIP, *SHOULDER) - line(0.055)
    parts = [segment_distance(px, py, *a, *b) - line(w) for a, b, w in limbs]
    head = math.hypot(px - HEAD[0], py - HEAD[1]) - 0.068
    runner = min([body, head] + parts)
    yield INK, runner - line(0.014)
    yield CORAL, runner
    # A light on the head for roundness.
    yield (255, 160, 140), math.hypot(px - HEAD[0] + 0.02, py - HEAD[1] + 0.022) - 0.022


def render(size):
    pixel = 1.0 / size
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            px, py = (x + 0.5) * pixel, (y + 0.5) * pixel
            r = g = b = a = 0.0
            for colour, d in shapes(px, py, pixel):
                cover = clamp(0.5 - d / pixel)
                if cover <= 0.0:
                    continue
                # "over" with premultiplied colour
                r = colour[0] * cover + r * (1 - cover)
                g = colour[1] * cover + g * (1 - cover)
                b = colour[2] * cover + b * (1 - cover)
                a = cover + a * (1 - cover)
            if a > 0:
                row += bytes((int(clamp(r / a / 255) * 255 + 0.5), int(clamp(g / a / 255) * 255 + 0.5),
                              int(clamp(b / a / 255) * 255 + 0.5), int(a * 255 + 0.5)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def write_png(path, size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + row for row in rows)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "app", "icons")
    os.makedirs(out, exist_ok=True)
    for size in SIZES:
        path = os.path.join(out, f"kestro-{size}.png")
        write_png(path, size, render(size))
        print(path)


if __name__ == "__main__":
    main()
