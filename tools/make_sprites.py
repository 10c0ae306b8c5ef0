#!/usr/bin/env python3
"""Writes the game's UI sprites as small PNG files under content/Resources/Sprites/.

Shapes are drawn from signed distance functions with one pixel of anti-aliasing. Most sprites are
white so that an image's colour tints them; the stamp and the badge carry their own colours.
Python 3 standard library only. Run from anywhere: python3 tools/make_sprites.py
"""

import math
import os
import struct
import zlib

OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Resources", "Sprites")

WHITE = (255, 255, 255)
STAMP_RED = (214, 38, 48)
BADGE_RED = (235, 52, 64)


# ---- distance functions: negative inside, in pixels ------------------------------------------

def rounded_rect(cx, cy, half_w, half_h, radius):
    def sd(x, y):
        qx = abs(x - cx) - half_w + radius
        qy = abs(y - cy) - half_h + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return sd


def circle(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) - radius


def ring(cx, cy, radius, thickness):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - radius) - thickness / 2.0


def outline(shape, thickness):
    return lambda x, y: abs(shape(x, y)) - thickness / 2.0


def segment(ax, ay, bx, by, thickness):
    def sd(x, y):
        px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - dx * t, py - dy * t) - thickness / 2.0
    return sd


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def gear(cx, cy, outer, inner, teeth, hole):
    def sd(x, y):
        angle = math.atan2(y - cy, x - cx)
        # A square wave round the rim gives the teeth, softened a little.
        wave = math.cos(angle * teeth)
        radius = inner + (outer - inner) * max(0.0, min(1.0, wave * 2.0 + 0.5))
        return math.hypot(x - cx, y - cy) - radius
    return subtract(sd, circle(cx, cy, hole))


# ---- canvas ----------------------------------------------------------------------------------

class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def fill(self, shape, rgb, alpha=1.0):
        """Paints `shape` over what is there, with one pixel of anti-aliasing."""
        r, g, b = (c / 255.0 for c in rgb)
        for y in range(self.height):
            for x in range(self.width):
                coverage = max(0.0, min(1.0, 0.5 - shape(x + 0.5, y + 0.5))) * alpha
                if coverage <= 0.0:
                    continue
                p = self.pixels[y * self.width + x]
                out_a = coverage + p[3] * (1.0 - coverage)
                for i, c in enumerate((r, g, b)):
                    p[i] = (c * coverage + p[i] * p[3] * (1.0 - coverage)) / out_a
                p[3] = out_a

    def write_png(self, path):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)  # no filter
            for x in range(self.width):
                rows.extend(int(round(v * 255.0)) for v in self.pixels[y * self.width + x])

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)  # 8-bit RGBA
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
        with open(path, "wb") as f:
            f.write(png + chunk(b"IEND", b""))


# ---- the sprites -----------------------------------------------------------------------------

def button_wide():
    c = Canvas(280, 100)
    c.fill(rounded_rect(140, 50, 138, 48, 44), WHITE)
    return c


def panel():
    c = Canvas(256, 256)
    c.fill(rounded_rect(128, 128, 126, 126, 40), WHITE)
    return c


def disc():
    c = Canvas(128, 128)
    c.fill(circle(64, 64, 62), WHITE)
    return c


def ring_sprite():
    c = Canvas(128, 128)
    c.fill(ring(64, 64, 55, 14), WHITE)
    return c


def stamp():
    """The elimination stamp: a double ring with a cross, slightly worn like inked rubber."""
    c = Canvas(160, 160)
    ink = union(ring(80, 80, 70, 10), ring(80, 80, 56, 4),
                segment(52, 52, 108, 108, 16), segment(108, 52, 52, 108, 16))
    worn = lambda x, y: ink(x, y) + 0.8 * math.sin(x * 0.9) * math.sin(y * 1.3)
    c.fill(worn, STAMP_RED)
    return c


def gear_sprite():
    c = Canvas(128, 128)
    c.fill(gear(64, 64, 60, 46, 8, 18), WHITE)
    return c


def arrow_back():
    c = Canvas(128, 128)
    c.fill(union(segment(78, 24, 38, 64, 18), segment(38, 64, 78, 104, 18)), WHITE)
    return c


def badge():
    c = Canvas(64, 64)
    c.fill(circle(32, 32, 30), WHITE)
    c.fill(circle(32, 32, 25), BADGE_RED)
    return c


def gauge_bar():
    c = Canvas(200, 36)
    c.fill(rounded_rect(100, 18, 98, 16, 16), WHITE)
    return c


def gauge_border():
    c = Canvas(216, 52)
    c.fill(outline(rounded_rect(108, 26, 102, 20, 20), 6), WHITE)
    return c


SPRITES = {
    "ButtonWide": button_wide,
    "Panel": panel,
    "Circle": disc,
    "Ring": ring_sprite,
    "Stamp": stamp,
    "Gear": gear_sprite,
    "ArrowBack": arrow_back,
    "Badge": badge,
    "GaugeBar": gauge_bar,
    "GaugeBorder": gauge_border,
}


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    for name, draw in SPRITES.items():
        path = os.path.join(OUT_DIR, name + ".png")
        draw().write_png(path)
        print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
