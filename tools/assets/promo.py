#!/usr/bin/env python3
"""Generate Fireline's cross-promotion icons.

This script draws the icons of the eight promoted apps under assets/promo (64x64 RGBA PNG
frames, plus apps.json describing the promotion table), using only the Python standard library.
Every picture is computed from simple shapes, so the output is the same bytes on every run. The
script owns assets/promo: it deletes the folder and writes it again, leaving the rest of assets/
alone.
"""

import json
import math
import random
import shutil
import struct
import sys
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))
from asset_paths import ASSETS  # noqa: E402

PROMO = ASSETS / "promo"

TAU = 2.0 * math.pi


# ---------------------------------------------------------------- picture helpers

SIZE = 64


def clamp(value, low=0.0, high=1.0):
    return low if value < low else high if value > high else value


def sd_circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def sd_box(cx, cy, half_w, half_h, radius=0.0, angle=0.0):
    cos_a, sin_a = math.cos(angle), math.sin(angle)

    def distance(x, y):
        dx, dy = x - cx, y - cy
        lx, ly = cos_a * dx + sin_a * dy, -sin_a * dx + cos_a * dy
        qx, qy = abs(lx) - half_w + radius, abs(ly) - half_h + radius
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius
    return distance


def sd_segment(ax, ay, bx, by, thickness):
    def distance(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        h = clamp((px * vx + py * vy) / (vx * vx + vy * vy))
        return math.hypot(px - vx * h, py - vy * h) - thickness / 2
    return distance


def sd_polygon(points):
    def distance(x, y):
        best = float("inf")
        inside = False
        for i, (ax, ay) in enumerate(points):
            bx, by = points[i - 1]
            ex, ey, wx, wy = bx - ax, by - ay, x - ax, y - ay
            h = clamp((wx * ex + wy * ey) / (ex * ex + ey * ey))
            best = min(best, math.hypot(wx - ex * h, wy - ey * h))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return distance


def sd_ellipse_ring(cx, cy, rx, ry, thickness):
    # Approximate distance: good enough for a thin, faint orbit line.
    return lambda x, y: abs(math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * min(rx, ry) - thickness / 2


class Canvas:
    """Straight-alpha RGBA canvas; shapes are signed distance functions, edges anti-aliased."""

    def __init__(self):
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(SIZE * SIZE)]

    def fill(self, distance, colour, clip=None, bounds=(0, 0, SIZE, SIZE)):
        x0, y0, x1, y1 = (int(clamp(v, 0, SIZE)) for v in bounds)
        for y in range(y0, y1):
            for x in range(x0, x1):
                cx, cy = x + 0.5, y + 0.5
                cover = clamp(0.5 - distance(cx, cy))
                if clip is not None and cover > 0.0:
                    cover *= clamp(0.5 - clip(cx, cy))
                if cover > 0.0:
                    rgba = colour(cx, cy) if callable(colour) else colour
                    self.blend(y * SIZE + x, rgba, cover)

    def blend(self, index, rgba, cover):
        dst = self.pixels[index]
        src_a = rgba[3] / 255.0 * cover
        out_a = src_a + dst[3] * (1.0 - src_a)
        if out_a <= 0.0:
            return
        for c in range(3):
            dst[c] = (rgba[c] * src_a + dst[c] * dst[3] * (1.0 - src_a)) / out_a
        dst[3] = out_a

    def png_bytes(self):
        rows = bytearray()
        for y in range(SIZE):
            rows.append(0)  # filter type None
            for x in range(SIZE):
                r, g, b, a = self.pixels[y * SIZE + x]
                rows += bytes((int(round(r)), int(round(g)), int(round(b)), int(round(a * 255.0))))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


TILE = sd_box(32, 32, 30, 30, radius=12)


def tile(base, shade):
    """A rounded square with a top-to-bottom gradient from base to shade; returns the canvas."""
    canvas = Canvas()

    def gradient(_x, y):
        k = y / SIZE
        return tuple(base[c] + (shade[c] - base[c]) * k for c in range(3)) + (255,)
    canvas.fill(TILE, gradient)
    return canvas


def put(canvas, distance, colour, bounds=(0, 0, SIZE, SIZE)):
    canvas.fill(distance, colour, clip=TILE, bounds=bounds)


WHITE = (255, 255, 255, 255)


# ---------------------------------------------------------------- the eight icons

def icon_rivet_rails(_frame):
    canvas = tile((70, 120, 180), (40, 70, 120))
    for y in range(10, 60, 9):
        put(canvas, sd_box(32, y, 18, 2.5, radius=1), (150, 100, 60, 255))
    for x in (22, 42):
        put(canvas, sd_box(x, 32, 2.5, 30), (225, 230, 235, 255))
    return canvas


def icon_quill_orchard(_frame):
    canvas = tile((150, 210, 110), (80, 150, 60))
    put(canvas, sd_box(32, 46, 4, 12), (120, 80, 45, 255))
    put(canvas, sd_circle(32, 26, 16), (40, 120, 50, 255))
    for x, y in ((25, 22), (38, 20), (31, 32), (41, 30), (22, 31)):
        put(canvas, sd_circle(x, y, 3), (220, 50, 45, 255))
    return canvas


def icon_kestrel_post(frame, frames):
    canvas = tile((120, 190, 240), (60, 130, 210))
    phase = frame / frames
    for lane_y, offset, speed in ((18, 0.0, 1), (48, 0.5, 2)):
        x = -12 + ((phase * speed + offset) % 1.0) * 88  # wraps off one edge and back on the other
        for dx, dy, r in ((0, 0, 6), (7, -3, 7), (14, 0, 5)):
            put(canvas, sd_circle(x + dx, lane_y + dy, r), (255, 255, 255, 220))
    bob = 3.0 * math.sin(TAU * phase * 2)
    tilt = 0.12 * math.sin(TAU * phase * 2)
    put(canvas, sd_box(32, 32 + bob, 14, 9, radius=2, angle=tilt), WHITE)
    ax, ay = 32 - 13 * math.cos(tilt), 32 + bob - 8 - 13 * math.sin(tilt)
    bx, by = 32 + 13 * math.cos(tilt), 32 + bob - 8 + 13 * math.sin(tilt)
    mx, my = 32 - 2 * math.sin(tilt), 32 + bob + 1
    flap = (40, 70, 140, 255)
    put(canvas, sd_segment(ax, ay, mx, my, 2), flap)
    put(canvas, sd_segment(mx, my, bx, by, 2), flap)
    put(canvas, sd_box(40 - 4 * math.sin(tilt), 36 + bob + 8 * math.sin(tilt), 3, 3, radius=0.5, angle=tilt),
        (245, 150, 40, 255))
    return canvas


def icon_cobble_stacker(_frame):
    canvas = tile((250, 170, 70), (220, 110, 40))
    for y, x, colour in ((48, 30, (90, 80, 160, 255)), (35, 35, (60, 170, 140, 255)), (22, 29, (230, 70, 90, 255))):
        put(canvas, sd_box(x, y, 13, 6, radius=2), colour)
        put(canvas, sd_box(x - 4, y - 2, 5, 1.2, radius=1), (255, 255, 255, 90))
    return canvas


def icon_brine_lantern(_frame):
    canvas = tile((30, 130, 140), (10, 60, 90))
    put(canvas, sd_polygon([(40, 34), (54, 24), (54, 44)]), (250, 150, 60, 255))
    put(canvas, lambda x, y: math.hypot((x - 30) / 16, (y - 34) / 10) * 10 - 10, (255, 180, 70, 255))
    put(canvas, sd_circle(22, 31, 2), (20, 40, 60, 255))
    for x, y, r in ((16, 16, 3), (24, 10, 2), (46, 12, 2.5)):
        put(canvas, lambda px, py, x=x, y=y, r=r: abs(math.hypot(px - x, py - y) - r) - 0.6, (220, 245, 255, 255))
    return canvas


def icon_ember_quarry(_frame):
    canvas = tile((90, 50, 130), (40, 20, 70))
    outline = [(20, 24), (28, 14), (36, 14), (44, 24), (32, 52)]
    put(canvas, sd_polygon(outline), (90, 220, 230, 255))
    put(canvas, sd_polygon([(20, 24), (28, 14), (32, 24)]), (200, 250, 255, 255))
    put(canvas, sd_polygon([(32, 24), (44, 24), (32, 52)]), (50, 160, 190, 255))
    for x, y in ((48, 44), (14, 46), (50, 14)):
        put(canvas, sd_circle(x, y, 2), (255, 170, 60, 255))
    return canvas


def icon_moss_letters(_frame):
    canvas = tile((110, 160, 80), (60, 110, 50))
    put(canvas, sd_box(32, 32, 18, 18, radius=5), (250, 248, 235, 255))
    ink = (60, 110, 50, 255)
    put(canvas, sd_segment(24, 44, 32, 20, 4), ink)
    put(canvas, sd_segment(32, 20, 40, 44, 4), ink)
    put(canvas, sd_segment(27, 36, 37, 36, 3.5), ink)
    return canvas


def icon_pebble_orbit(frame, frames):
    canvas = tile((30, 40, 90), (10, 15, 40))
    stars = random.Random(85)
    for _ in range(10):
        put(canvas, sd_circle(stars.uniform(6, 58), stars.uniform(6, 58), 0.8), (255, 255, 220, 255))
    angle = TAU * frame / frames
    moon_x, moon_y = 32 + 22 * math.cos(angle), 32 + 8 * math.sin(angle)
    moon = sd_circle(moon_x, moon_y, 4.5)
    moon_bounds = (moon_x - 6, moon_y - 6, moon_x + 7, moon_y + 7)
    grey = (210, 210, 220, 255)
    put(canvas, sd_ellipse_ring(32, 32, 22, 8, 0.8), (160, 180, 255, 120))
    if math.sin(angle) < 0:  # far side of the orbit: the planet hides the moon
        put(canvas, moon, grey, moon_bounds)
    put(canvas, sd_circle(32, 32, 12), (240, 140, 70, 255))
    put(canvas, sd_box(32, 29, 11, 1.2, radius=1), (255, 190, 120, 255))
    if math.sin(angle) >= 0:
        put(canvas, moon, grey, moon_bounds)
    return canvas


# Rows in promotion order; the two animated rows live in a folder of their own.
APPS = [
    ("Rivet Rails", "RIVETRAILS", "rivetrails", 1, icon_rivet_rails),
    ("Quill Orchard", "QUILLORCHARD", "quillorchard", 1, icon_quill_orchard),
    ("Kestrel Post", "KESTRELPOST", "kestrelpost", 68, icon_kestrel_post),
    ("Cobble Stacker", "COBBLESTACKER", "cobblestacker", 1, icon_cobble_stacker),
    ("Brine Lantern", "BRINELANTERN", "brinelantern", 1, icon_brine_lantern),
    ("Ember Quarry", "EMBERQUARRY", "emberquarry", 1, icon_ember_quarry),
    ("Moss Letters", "MOSSLETTERS", "mossletters", 1, icon_moss_letters),
    ("Pebble Orbit", "PEBBLEORBIT", "pebbleorbit", 85, icon_pebble_orbit),
]


def make_promo():
    PROMO.mkdir(parents=True)
    table = []
    for row, (name, tag, slug, frames, draw) in enumerate(APPS):
        if frames > 1:
            (PROMO / slug).mkdir()
            prefix = "promo/%s/%s_" % (slug, slug)
            pictures = [draw(frame, frames) for frame in range(frames)]
        else:
            prefix = "promo/" + slug
            pictures = [draw(0)]
        for number, picture in enumerate(pictures, start=1):
            (ASSETS / ("%s%03d.png" % (prefix, number))).write_bytes(picture.png_bytes())
        table.append({
            "name": name,
            "tag": tag,
            "prefix": prefix,
            "frames": frames,
            "android_url": "market://details?id=net.fireline." + slug,
            "ios_url": "" if row == 2 else "https://apps.example.invalid/app/" + slug,
        })
    (PROMO / "apps.json").write_text(json.dumps(table, indent=2) + "\n", encoding="utf-8")


def main():
    if PROMO.exists():
        shutil.rmtree(PROMO)
    make_promo()
    files = sorted(p for p in PROMO.rglob("*") if p.is_file())
    pngs = sum(1 for p in files if p.suffix == ".png")
    print("promo: %d PNG files and apps.json, %d bytes in %s" % (
        pngs, sum(p.stat().st_size for p in files), PROMO.relative_to(ASSETS.parent)))


if __name__ == "__main__":
    main()
