#!/usr/bin/env python3
"""Pictures of the fight's interface, drawn white so the game tints them.

Writes assets/pictures/hit_marker.png (four ticks around the crosshair, with a dark rim so they
read on bright walls), damage_vignette.png (edges that fade in towards the border, stretched over
the screen) and damage_indicator.png (a pointed arc, set on a ring around the crosshair and
turned towards whoever fired). For the colour-blind-safe marker set, where each kind has a shape
of its own: hit_marker_head.png (the ticks in a ring), hit_marker_kill.png (the ticks round a
diamond), marker_enemy.png (a triangle) and marker_objective.png (a diamond) for the minimap.
Pure functions of the pixel grid: the same bytes every run.
"""

import sys
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))
import paint as p  # noqa: E402
from asset_paths import PICTURES  # noqa: E402


def grid(size):
    """Pixel centres from -1 to 1 across."""
    c = (np.arange(size) + 0.5) / size * 2 - 1
    return np.meshgrid(c, c)


def smooth(edge0, edge1, x):
    t = np.clip((x - edge0) / (edge1 - edge0), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def hit_marker(size=64):
    x, y = grid(size)
    # Distance to the nearer diagonal, and how far out along it.
    along = (np.abs(x) + np.abs(y)) / np.sqrt(2)
    across = np.abs(np.abs(x) - np.abs(y)) / np.sqrt(2)
    on_tick = (along > 0.32) & (along < 0.95)
    px = 2.0 / size
    core = (1 - smooth(0.055, 0.055 + 1.5 * px, across)) * on_tick
    rim = (1 - smooth(0.11, 0.11 + 1.5 * px, across)) * ((along > 0.26) & (along < 1.0))
    picture = np.zeros((size, size, 4))
    picture[..., 0:3] = core[..., None]
    picture[..., 3] = np.maximum(core, 0.6 * rim)
    return picture


def with_rim(core, rim):
    """White where `core` is, a dark rim around it where only `rim` is."""
    picture = np.zeros(core.shape + (4,))
    picture[..., 0:3] = core[..., None]
    picture[..., 3] = np.maximum(core, 0.6 * rim)
    return picture


def shape(inside, size):
    """A filled shape from its signed distance (negative inside), with a rim."""
    px = 2.0 / size
    return with_rim(1 - smooth(-px, px, inside), 1 - smooth(0.08 - px, 0.08 + px, inside))


def hit_marker_head(size=64):
    x, y = grid(size)
    ticks = hit_marker(size)
    px = 2.0 / size
    ring = np.abs(np.sqrt(x * x + y * y) - 0.82)
    core = np.maximum(ticks[..., 0], 1 - smooth(0.05, 0.05 + 1.5 * px, ring))
    rim = np.maximum(ticks[..., 3] / 0.6, 1 - smooth(0.1, 0.1 + 1.5 * px, ring))
    return with_rim(core, np.clip(rim, 0, 1))


def hit_marker_kill(size=64):
    x, y = grid(size)
    ticks = hit_marker(size)
    diamond = shape(np.abs(x) + np.abs(y) - 0.2, size)
    core = np.maximum(ticks[..., 0], diamond[..., 0])
    return with_rim(core, np.clip(np.maximum(ticks[..., 3], diamond[..., 3]) / 0.6, 0, 1))


def marker_enemy(size=32):
    """A triangle pointing up."""
    x, y = grid(size)
    y = -y
    edge = np.maximum(-y - 0.6, (np.sqrt(3) * np.abs(x) + y) / 2 - 0.38)
    return shape(edge, size)


def marker_objective(size=32):
    x, y = grid(size)
    return shape((np.abs(x) + np.abs(y)) / np.sqrt(2) - 0.55, size)


def damage_vignette(size=256):
    x, y = grid(size)
    r = np.sqrt(x * x + y * y) / np.sqrt(2)
    picture = np.ones((size, size, 4))
    picture[..., 3] = smooth(0.45, 1.0, r) ** 1.5
    return picture


def damage_indicator(size=64):
    """An arc of the ring with a point in its middle, aimed up; the game turns it."""
    x, y = grid(size)
    y = -y  # rows run down; the point is at the top
    # Below a curve that rises to a point in the middle, above the same curve lowered.
    top = 0.75 - 0.9 * np.abs(x) - 0.5 * x * x
    body = smooth(-0.04, 0.04, top - y) * smooth(-0.04, 0.04, y - (top - 0.42))
    picture = np.ones((size, size, 4))
    picture[..., 3] = body * (1 - smooth(0.8, 0.98, np.abs(x)))
    return picture


def main():
    PICTURES.mkdir(parents=True, exist_ok=True)
    for name, draw in (("hit_marker", hit_marker), ("damage_vignette", damage_vignette),
                       ("damage_indicator", damage_indicator), ("hit_marker_head", hit_marker_head),
                       ("hit_marker_kill", hit_marker_kill), ("marker_enemy", marker_enemy),
                       ("marker_objective", marker_objective)):
        p.save(PICTURES / f"{name}.png", draw(), levels=64)


if __name__ == "__main__":
    main()
