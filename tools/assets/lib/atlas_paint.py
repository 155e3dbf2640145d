"""Atlas painting for characters and guns: a 512x512 picture cut into a 4x4 grid of 128-pixel
tiles, each tile one surface (cloth, skin, metal, wood ...) painted from seeded noise, plus the
matching normal map. Models place each part's UVs inside one tile (see atlas_parts.py).

Arrays are float32 [row, column, channel] with row 0 at the top of the picture.
"""

from pathlib import Path

import numpy as np
from PIL import Image

import paint

ATLAS = 512
GRID = 4
TILE = ATLAS // GRID
# UVs stay this many pixels inside their tile, so mipmaps do not bleed in the neighbours.
MARGIN = 6


def noise(rng, size, scale, octaves=3):
    """Smooth value noise in [0, 1], features about `scale` pixels across, wrapping at the edges."""
    out = np.zeros((size, size), np.float32)
    amp, total = 1.0, 0.0
    for _ in range(octaves):
        cells = max(1, size // max(1, int(scale)))
        grid = rng.random((cells, cells)).astype(np.float32)
        img = Image.fromarray(np.tile(grid, (3, 3)) * 255.0).resize(
            (size * 3, size * 3), Image.BICUBIC)
        out += amp * (np.asarray(img, np.float32)[size:2 * size, size:2 * size] / 255.0)
        total += amp
        amp *= 0.5
        scale /= 2.0
    return np.clip(out / total, 0.0, 1.0)


def colour(rgb, shade):
    """A colour (0-255 sRGB triple) lightened or darkened per pixel by `shade` (about -1..1)."""
    base = np.array(rgb, np.float32) / 255.0
    return np.clip(base[None, None, :] * (1.0 + shade[..., None]), 0.0, 1.0)


# Each pattern returns (rgb, height) for one tile: rgb in [0, 1], height in [0, 1].

def cloth(rng, rgb, size=TILE):
    y, x = np.mgrid[0:size, 0:size].astype(np.float32)
    weave = 0.5 + 0.25 * np.sin(x * 2.2) * np.sin(y * 2.2)
    blotch = noise(rng, size, 48) - 0.5
    worn = np.clip((noise(rng, size, 20, 2) - 0.72) * 4.0, 0.0, 1.0)
    shade = 0.25 * blotch + 0.06 * (weave - 0.5) + 0.25 * worn
    return colour(rgb, shade), 0.6 * weave + 0.4 * blotch + 0.5


def seams(rgb, height, spacing, dark=0.55):
    """Stitched seams across a cloth tile every `spacing` pixels (pockets, panel edges)."""
    rows = np.arange(rgb.shape[0]) % spacing < 2
    rgb[rows] *= dark
    height[rows] -= 0.3
    return rgb, height


def skin(rng, rgb, size=TILE):
    shade = 0.12 * (noise(rng, size, 40) - 0.5) + 0.05 * (noise(rng, size, 6, 1) - 0.5)
    return colour(rgb, shade), 0.5 + 0.2 * shade


def leather(rng, rgb, size=TILE):
    grain = noise(rng, size, 5, 2) - 0.5
    scuff = np.clip((noise(rng, size, 24) - 0.65) * 3.0, 0.0, 1.0)
    shade = 0.18 * grain + 0.35 * scuff + 0.1 * (noise(rng, size, 64) - 0.5)
    return colour(rgb, shade), 0.5 + 0.5 * grain


def metal(rng, rgb, size=TILE, wear=0.5):
    brushed = noise(rng, size, 60, 2) - 0.5
    streak = np.asarray(Image.fromarray((rng.random((size, 8)) * 255).astype(np.uint8)).resize(
        (size, size), Image.BILINEAR), np.float32) / 255.0 - 0.5
    edge = np.clip((noise(rng, size, 14, 2) - (1.0 - 0.35 * wear)) * 5.0, 0.0, 1.0)
    shade = 0.12 * brushed + 0.06 * streak + 0.9 * edge
    return colour(rgb, shade), 0.5 + 0.3 * brushed - 0.2 * edge


def wood(rng, rgb, size=TILE):
    y, x = np.mgrid[0:size, 0:size].astype(np.float32)
    warp = noise(rng, size, 40) * 18.0
    rings = 0.5 + 0.5 * np.sin((y + warp) * 0.45)
    shade = 0.28 * (rings - 0.5) + 0.15 * (noise(rng, size, 30) - 0.5)
    return colour(rgb, shade), 0.4 + 0.3 * rings


def camo(rng, colours, size=TILE):
    """Blotches of several colours (the first is the ground colour)."""
    out = np.broadcast_to(np.array(colours[0], np.float32) / 255.0, (size, size, 3)).copy()
    for c in colours[1:]:
        mask = noise(rng, size, 36, 2) > 0.56
        out[mask] = np.array(c, np.float32) / 255.0
    shade = 0.1 * (noise(rng, size, 8, 2) - 0.5)
    return np.clip(out * (1.0 + shade[..., None]), 0, 1), 0.5 + shade


def atlas(tiles):
    """Paints an atlas from {tile index: (rgb, height)}; returns (albedo, normal) as uint8 arrays."""
    rgb = np.zeros((ATLAS, ATLAS, 3), np.float32)
    height = np.full((ATLAS, ATLAS), 0.5, np.float32)
    for index, (tile_rgb, tile_height) in tiles.items():
        r, c = divmod(index, GRID)
        rgb[r * TILE:(r + 1) * TILE, c * TILE:(c + 1) * TILE] = tile_rgb
        height[r * TILE:(r + 1) * TILE, c * TILE:(c + 1) * TILE] = tile_height
    return (np.round(rgb * 255).astype(np.uint8), normal_map(height))


def normal_map(height, strength=2.5):
    """Tangent-space normals from a height field as bytes (the world textures' normal maps)."""
    return paint.to_bytes(paint.normal_map(height, strength))


def save_png(array, path, mode="RGB"):
    """Writes an optimised PNG with no time stamps, so reruns give the same bytes."""
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    Image.fromarray(array, mode).save(path, optimize=True)


def save_picture(rgba, path):
    """Writes an interface picture as a 256-colour PNG with alpha: the flat-shaded renders lose
    nothing visible and shrink to a fraction of the size."""
    picture = Image.fromarray(rgba, "RGBA").quantize(256, method=Image.FASTOCTREE, dither=Image.NONE)
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    picture.save(path, optimize=True)


def quantise(array, levels=24):
    """Rounds colours to fewer levels per channel: keeps the painted look, shrinks the PNG."""
    step = 255.0 / (levels - 1)
    return (np.round(array / step) * step).astype(np.uint8)
