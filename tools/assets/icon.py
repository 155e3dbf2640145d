#!/usr/bin/env python3
"""Draw Fireline's application icon at the desktop's usual sizes.

The emblem is the menu's look in a square: the dark panel colour, an orange sight ring with four
ticks, and a flame in its centre. Each size is drawn large and scaled down; the smallest sizes
leave out the ticks and the inner flame, which would only blur there. Output, owned by this
script: packaging/icons/hicolor/<N>x<N>/apps/fireline.png.
"""

import math
import shutil
from pathlib import Path

from PIL import Image, ImageDraw

ICONS = Path(__file__).resolve().parents[2] / "packaging" / "icons"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
SMALL = 24  # at this size and below, the simple emblem
OVERSAMPLE = 8

PANEL_TOP = (30, 38, 56)
PANEL_BOTTOM = (12, 16, 26)
ORANGE = (246, 146, 30)
YELLOW = (255, 214, 90)


def panel(n):
    """A rounded square shaded from top to bottom, inset so its corners stay inside the canvas."""
    inset = n * 0.04
    mask = Image.new("L", (n, n), 0)
    ImageDraw.Draw(mask).rounded_rectangle((inset, inset, n - inset, n - inset), n * 0.2, fill=255)
    shade = Image.new("RGBA", (n, n))
    draw = ImageDraw.Draw(shade)
    for y in range(n):
        t = y / (n - 1)
        draw.line((0, y, n, y), fill=tuple(round(a + (b - a) * t) for a, b in zip(PANEL_TOP, PANEL_BOTTOM)))
    icon = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    icon.paste(shade, (0, 0), mask)
    return icon


def flame(cx, cy, height, width, lean):
    """A flame outline: pointed at the top, round at the foot, its tip bent to one side."""
    points = []
    for i in range(96):
        t = 2 * math.pi * i / 96
        x = math.sin(t) * math.sin(t / 2)
        y = -math.cos(t)  # -1 at the tip, 1 at the foot
        x += lean * ((1 - y) / 2) ** 3
        points.append((cx + x * width / 2, cy + y * height / 2))
    return points


def emblem(n, simple):
    icon = panel(n)
    draw = ImageDraw.Draw(icon)
    c = n / 2
    ring = n * (0.34 if simple else 0.3)
    stroke = n * (0.1 if simple else 0.055)
    draw.ellipse((c - ring, c - ring, c + ring, c + ring), outline=ORANGE, width=round(stroke))
    if not simple:
        inner, outer = ring - stroke * 1.6, ring + stroke * 1.9
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            draw.line((c + dx * inner, c + dy * inner, c + dx * outer, c + dy * outer),
                      fill=ORANGE, width=round(stroke * 0.8))
    height = n * (0.44 if simple else 0.36)
    draw.polygon(flame(c, c + n * 0.01, height, height * 0.62, 0.6), fill=ORANGE)
    if not simple:
        draw.polygon(flame(c, c + height * 0.18, height * 0.55, height * 0.55 * 0.62, 0.5),
                     fill=YELLOW)
    return icon


def render(size):
    big = emblem(size * OVERSAMPLE, size <= SMALL)
    return big.resize((size, size), Image.LANCZOS)


def main():
    shutil.rmtree(ICONS, ignore_errors=True)
    for size in SIZES:
        out = ICONS / "hicolor" / f"{size}x{size}" / "apps" / "fireline.png"
        out.parent.mkdir(parents=True)
        render(size).save(out, optimize=True)


if __name__ == "__main__":
    main()
