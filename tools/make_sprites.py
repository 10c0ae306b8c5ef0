#!/usr/bin/env python3
"""Writes the game's UI sprites as small PNG files under content/Resources/Sprites/.

Shapes are drawn from signed distance functions with one pixel of anti-aliasing. Most sprites are
white so that an image's colour tints them; the stamp, the badge and the rarity backgrounds carry
their own colours. The power icons are white with a soft shadow, to sit on any rarity background.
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
FLAG_RED = (206, 17, 38)
FLAG_BLUE = (0, 85, 164)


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


def polygon(points):
    """Exact distance to a closed polygon (points in order, either winding)."""
    def sd(x, y):
        d = (x - points[0][0]) ** 2 + (y - points[0][1]) ** 2
        sign = 1.0
        j = len(points) - 1
        for i, (px, py) in enumerate(points):
            ex, ey = points[j][0] - px, points[j][1] - py
            wx, wy = x - px, y - py
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            d = min(d, (wx - ex * t) ** 2 + (wy - ey * t) ** 2)
            above, below, left = y >= py, y < points[j][1], ex * wy > ey * wx
            if (above and below and left) or (not above and not below and not left):
                sign = -sign
            j = i
        return sign * math.sqrt(d)
    return sd


def arc(cx, cy, radius, thickness, start_deg, end_deg):
    """A ring between two angles (degrees, y pointing down, counted clockwise on screen)."""
    a0, a1 = math.radians(start_deg), math.radians(end_deg)
    ends = [(cx + radius * math.cos(a), cy + radius * math.sin(a)) for a in (a0, a1)]
    def sd(x, y):
        angle = math.atan2(y - cy, x - cx) % (2 * math.pi)
        inside = (angle - a0) % (2 * math.pi) <= (a1 - a0) % (2 * math.pi)
        if inside:
            return abs(math.hypot(x - cx, y - cy) - radius) - thickness / 2.0
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - thickness / 2.0
    return sd


def dashed(shape_on_ring, cx, cy, period_deg, duty):
    """Keeps `duty` of every `period_deg` of a shape round a centre: a dashed line."""
    def sd(x, y):
        angle = math.degrees(math.atan2(y - cy, x - cx)) % period_deg
        gap = abs(angle - period_deg / 2.0) - period_deg * duty / 2.0
        return max(shape_on_ring(x, y), gap * math.hypot(x - cx, y - cy) * math.pi / 180.0)
    return sd


def translate(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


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
        """Paints `shape` over what is there, with one pixel of anti-aliasing. `rgb` may be a
        function of the pixel's height (0 at the top, 1 at the bottom) for a vertical gradient."""
        for y in range(self.height):
            colour = rgb(y / max(1, self.height - 1)) if callable(rgb) else rgb
            r, g, b = (c / 255.0 for c in colour)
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


# ---- customisation: power icons, rarity backgrounds, the lock mark ------------------------------

SHADOW = (20, 24, 48)

# Common to Legendary, the order of the Rarity values.
RARITY_COLOURS = {
    "Common": (150, 160, 178),
    "Uncommon": (72, 186, 98),
    "Rare": (56, 132, 236),
    "Epic": (162, 82, 226),
    "Legendary": (246, 172, 40),
}


def shade(rgb, factor):
    return tuple(max(0, min(255, int(round(c * factor)))) for c in rgb)


def icon(shape, alpha=1.0):
    """A white power icon with a soft shadow below it, on a 128 x 128 canvas."""
    c = Canvas(128, 128)
    c.fill(lambda x, y: shape(x, y - 4) - 1.5, SHADOW, 0.35 * alpha)
    c.fill(shape, WHITE, alpha)
    return c


def icon_dash():
    head = polygon([(66, 28), (108, 64), (66, 100)])
    shaft = segment(36, 64, 80, 64, 26)
    lines = union(segment(14, 40, 38, 40, 9), segment(8, 64, 22, 64, 9), segment(14, 88, 38, 88, 9))
    return icon(union(head, shaft, lines))


def icon_steer():
    # A curved arrow over the top of a circle, its head at the right end.
    bend = arc(64, 76, 38, 16, 190, 330)
    end = math.radians(330)
    ex, ey = 64 + 38 * math.cos(end), 76 + 38 * math.sin(end)
    tangent = (-math.sin(end), math.cos(end))
    normal = (math.cos(end), math.sin(end))
    tip = (ex + tangent[0] * 26, ey + tangent[1] * 26)
    head = polygon([(ex + normal[0] * 22, ey + normal[1] * 22), tip, (ex - normal[0] * 22, ey - normal[1] * 22)])
    return icon(union(bend, head, circle(64, 76, 9)))


def icon_blast():
    points = []
    for k in range(16):
        radius = 56 if k % 2 == 0 else 26
        angle = math.pi * k / 8.0 - math.pi / 2.0
        points.append((64 + radius * math.cos(angle), 66 + radius * math.sin(angle)))
    return icon(subtract(polygon(points), circle(64, 66, 11)))


def icon_counter():
    shield = polygon([(64, 12), (106, 28), (100, 74), (64, 114), (28, 74), (22, 28)])
    # A hollow arrow turning back inside the shield.
    turn = arc(64, 62, 20, 9, 270, 150)
    start = math.radians(150)
    sx, sy = 64 + 20 * math.cos(start), 62 + 20 * math.sin(start)
    head = polygon([(sx - 14, sy - 6), (sx + 4, sy - 14), (sx + 2, sy + 12)])
    return icon(subtract(shield, union(turn, head)))


def icon_bumper():
    pillar = union(rounded_rect(64, 70, 18, 34, 8), circle(64, 38, 18))
    waves = union(arc(64, 64, 40, 7, 140, 220), arc(64, 64, 40, 7, 320, 40),
                  arc(64, 64, 54, 6, 150, 210), arc(64, 64, 54, 6, 330, 30))
    return icon(union(pillar, waves))


def icon_empty_core():
    return icon(dashed(ring(64, 64, 38, 9), 64, 64, 30, 0.55), alpha=0.7)


def icon_empty_tip():
    return icon(outline(polygon([(30, 36), (98, 36), (64, 98)]), 9), alpha=0.7)


def rarity_background(rgb):
    c = Canvas(160, 160)
    c.fill(rounded_rect(80, 80, 78, 78, 28), lambda t: shade(rgb, 1.18 - 0.4 * t))
    c.fill(outline(rounded_rect(80, 80, 72, 72, 23), 4), WHITE, 0.35)
    return c


def lock():
    """A padlock: white, so the image's colour tints it."""
    c = Canvas(96, 96)
    shackle = union(arc(48, 40, 17, 10, 180, 360), segment(31, 40, 31, 52, 10), segment(65, 40, 65, 52, 10))
    keyhole = union(circle(48, 62, 6), segment(48, 62, 48, 74, 5))
    c.fill(union(shackle, subtract(rounded_rect(48, 66, 30, 22, 7), keyhole)), WHITE)
    return c


def close_cross():
    c = Canvas(96, 96)
    c.fill(union(segment(26, 26, 70, 70, 14), segment(70, 26, 26, 70, 14)), WHITE)
    return c


def stat_attack():
    """A sword, point up."""
    c = Canvas(96, 96)
    blade = polygon([(48, 6), (58, 20), (56, 62), (40, 62), (38, 20)])
    guard = rounded_rect(48, 66, 24, 5, 4)
    grip = union(segment(48, 70, 48, 84, 9), circle(48, 88, 6))
    c.fill(union(blade, guard, grip), WHITE)
    return c


def stat_defense():
    """A plain shield."""
    c = Canvas(96, 96)
    c.fill(polygon([(48, 8), (82, 20), (78, 56), (48, 88), (18, 56), (14, 20)]), WHITE)
    return c


def flag_en():
    """England's flag: a red cross on white, in a rounded frame."""
    c = Canvas(120, 80)
    c.fill(rounded_rect(60, 40, 58, 38, 8), WHITE)
    c.fill(union(rounded_rect(60, 40, 58, 8, 0), rounded_rect(60, 40, 8, 38, 0)), FLAG_RED)
    return c


def flag_fr():
    """France's flag: blue, white and red upright bands, in a rounded frame."""
    c = Canvas(120, 80)
    c.fill(rounded_rect(60, 40, 58, 38, 8), WHITE)
    frame = rounded_rect(60, 40, 58, 38, 8)
    c.fill(lambda x, y: max(frame(x, y), x - 40.0), FLAG_BLUE)
    c.fill(lambda x, y: max(frame(x, y), 80.0 - x), FLAG_RED)
    return c


def check():
    c = Canvas(96, 96)
    c.fill(union(segment(18, 50, 40, 72, 14), segment(40, 72, 80, 26, 14)), WHITE)
    return c


def icon_effects():
    """A loudspeaker with two sound waves."""
    c = Canvas(128, 128)
    body = union(rounded_rect(30, 64, 12, 18, 3),
                 lambda x, y: max(abs(y - 64) - (x - 28) * 0.9 - 14, x - 66, 30 - x))
    waves = union(lambda x, y: max(abs(math.hypot(x - 62, y - 64) - 26) - 5, 66 - x),
                  lambda x, y: max(abs(math.hypot(x - 62, y - 64) - 44) - 5, 70 - x))
    c.fill(union(body, waves), WHITE)
    return c


def icon_music():
    """A pair of quavers."""
    c = Canvas(128, 128)
    heads = union(circle(38, 96, 15), circle(92, 86, 15))
    stems = union(segment(50, 96, 50, 30, 8), segment(104, 86, 104, 20, 8))
    beam = segment(50, 32, 104, 22, 14)
    c.fill(union(heads, stems, beam), WHITE)
    return c


def icon_vibration():
    """A phone between two pairs of shake marks."""
    c = Canvas(128, 128)
    phone = subtract(rounded_rect(64, 64, 22, 38, 7), rounded_rect(64, 62, 15, 26, 2))
    marks = union(segment(26, 44, 26, 84, 7), segment(14, 52, 14, 76, 7),
                  segment(102, 44, 102, 84, 7), segment(114, 52, 114, 76, 7))
    c.fill(union(phone, marks), WHITE)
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
    "Lock": lock,
    "Close": close_cross,
    "StatAttack": stat_attack,
    "StatDefense": stat_defense,
    "Powers/Dash": icon_dash,
    "Powers/Steer": icon_steer,
    "Powers/Blast": icon_blast,
    "Powers/Counter": icon_counter,
    "Powers/Bumper": icon_bumper,
    "Powers/EmptyCore": icon_empty_core,
    "Powers/EmptyTip": icon_empty_tip,
    "Check": check,
    "IconEffects": icon_effects,
    "IconMusic": icon_music,
    "IconVibration": icon_vibration,
    "I18n/EN": flag_en,
    "I18n/FR": flag_fr,
}
SPRITES.update({"Rarity/" + name: (lambda rgb=rgb: rarity_background(rgb)) for name, rgb in RARITY_COLOURS.items()})


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    for name, draw in SPRITES.items():
        path = os.path.join(OUT_DIR, name + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        draw().write_png(path)
        print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
