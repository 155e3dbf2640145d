#!/usr/bin/env python3
"""Tiling textures of the world (ground, walls, roofs, props) and their materials.

Writes assets/textures/<name>_albedo.png and <name>_normal.png for every texture below and
assets/materials/world.json naming them, with `repeat_metres`: how much surface one repeat of
the texture is painted to cover (the models' texture coordinates follow it). Each texture is painted from its own seeded noise, so
the output is the same on every run and one texture can change without moving the others.
"""

import json
import sys
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))
import paint as p  # noqa: E402
from asset_paths import MATERIALS as MATERIAL_TABLES, TEXTURES  # noqa: E402

MATERIALS = MATERIAL_TABLES / "world.json"

GROUND, BUILDING, PROP = 1024, 512, 256
COLOUR_LEVELS = 32  # painted look, and small files
NORMAL_LEVELS = 32
NORMAL_MAX = 512  # finer relief than this is not seen at the distances ground is viewed from


def wear(shape, rng, scale, amount):
    """Soft mottling around 1.0, for dust and fading on any surface."""
    return 1.0 + (p.spectral_noise(shape, rng, scale) - 0.5) * 2 * amount


# ---------------------------------------------------------------- ground

def ground_grass(n, rng):
    """Dry grass in clumps over dusty earth. The large patches stay faint so the repeat does
    not show from a distance; the contrast is in the clumps, blades and pebbles."""
    s = (n, n)
    patches = p.spectral_noise(s, rng, n / 2)
    clumps = p.spectral_noise(s, rng, 40, detail=3, beta=1.5, stretch=(1.5, 1.0))
    blades = p.spectral_noise(s, rng, 3, detail=2, beta=1.0, stretch=(3.0, 1.0))
    dirt = p.mix(p.rgb("#85725a"), p.rgb("#9a876a"), p.posterise(p.spectral_noise(s, rng, 40), 3))
    grass = p.mix(p.rgb("#6e7140"), p.rgb("#979257"), p.posterise(blades, 4))
    pebbles = p.smoothstep(0.78, 0.85, p.spectral_noise(s, rng, 5, detail=2, beta=1.0))
    dirt = p.mix(dirt, p.rgb("#b1a48c"), pebbles * 0.7)
    cover = p.smoothstep(0.4, 0.6, 0.6 * clumps + 0.4 * patches)
    albedo = p.mix(dirt, grass, cover)
    height = cover * (0.5 + 0.5 * blades) + pebbles * (1 - cover) * 0.6
    return albedo, height, 2.0


def ground_sand(n, rng):
    s = (n, n)
    v, u = p.grid_coords(s)
    warp = p.spectral_noise(s, rng, n / 4) - 0.5
    ripples = 0.5 + 0.5 * np.sin(2 * np.pi * (24 * v + 3 * u + 2.5 * warp))
    fine = p.spectral_noise(s, rng, 3, detail=2, beta=1.0)
    albedo = p.mix(p.rgb("#c9a978"), p.rgb("#dcc193"), p.posterise(ripples * 0.6 + fine * 0.4, 4))
    albedo = p.shade(albedo, wear(s, rng, n / 2, 0.08))
    return albedo, ripples * 0.7 + fine * 0.3, 1.5


def ground_gravel(n, rng):
    s = (n, n)
    near, second, ident = p.cells(s, (32, 32), rng)
    stone = p.smoothstep(0.0, 0.25, second - near)
    tone = p.per_cell(ident, rng, 32 * 32)
    albedo = p.mix(p.rgb("#6f6a63"), p.rgb("#aaa296"), p.posterise(tone, 5))
    albedo = p.mix(p.rgb("#4e4942"), albedo, p.posterise(stone, 3))
    albedo = p.shade(albedo, p.posterise(wear(s, rng, n / 3, 0.1) - 0.5, 6) + 0.5)
    return albedo, stone * (0.6 + 0.4 * tone), 3.0


def ground_dirt(n, rng):
    """Dusty packed earth for village paths: ochre dust over darker soil, pebbles, wheel ruts."""
    s = (n, n)
    _, u = p.grid_coords(s)
    soil = p.mix(p.rgb("#8a6a48"), p.rgb("#b39470"), p.posterise(p.spectral_noise(s, rng, 60), 4))
    ruts = 0.5 + 0.5 * np.cos(2 * np.pi * 2 * u + 0.6 * p.spectral_noise(s, rng, n / 2))
    soil = p.shade(soil, 0.92 + 0.1 * ruts)
    pebbles = p.smoothstep(0.8, 0.86, p.spectral_noise(s, rng, 4, detail=2, beta=1.0))
    albedo = p.mix(soil, p.rgb("#9f9584"), pebbles * 0.8)
    return albedo, ruts * 0.4 + pebbles * 0.6, 2.0


def ground_asphalt(n, rng):
    s = (n, n)
    grain = p.spectral_noise(s, rng, 5, detail=2, beta=1.0)
    stains = p.spectral_noise(s, rng, n / 4)
    albedo = p.mix(p.rgb("#3b3b3c"), p.rgb("#5a5957"), p.posterise(grain, 3))
    albedo = p.shade(albedo, 0.85 + 0.3 * p.posterise(stains, 5))
    near, second, _ = p.cells(s, (5, 5), rng)
    crack = (1 - p.smoothstep(0.0, 0.012, second - near)) * p.smoothstep(0.55, 0.7, stains)
    albedo = p.shade(albedo, 1 - 0.5 * crack)
    return albedo, grain * 0.6 - crack, 2.0


def ground_asphalt_lines(n, rng):
    """Asphalt with a worn yellow line down the middle: a road or a lane in the depot."""
    albedo, height, strength = ground_asphalt(n, rng)
    _, u = p.grid_coords((n, n))
    line = 1 - p.smoothstep(0.012, 0.016, np.abs(u - 0.5))
    line *= 1 - p.smoothstep(0.55, 0.65, p.spectral_noise((n, n), rng, 20))
    return p.mix(albedo, p.rgb("#c9a43a"), line), height + line * 0.2, strength


def ground_concrete(n, rng):
    """Cast slabs, two by two in a repeat, with dark seams, faint tyre grime and a few oil
    stains."""
    s = (n, n)
    _, edge, _, _ = p.courses(s, 2, 2, rng, stagger=0.0)
    seam = p.smoothstep(1.0, 3.0, edge)
    albedo = p.mix(p.rgb("#7a7872"), p.rgb("#8d8a83"), p.posterise(p.spectral_noise(s, rng, 30), 4))
    albedo = p.shade(albedo, wear(s, rng, n / 3, 0.1) * (0.6 + 0.4 * seam))
    oil = p.smoothstep(0.78, 0.86, p.spectral_noise(s, rng, n / 8))
    albedo = p.mix(albedo, p.rgb("#55524c"), oil * 0.4)
    return albedo, seam * 0.8 + p.spectral_noise(s, rng, 3, beta=1.0) * 0.2, 2.0


# ---------------------------------------------------------------- walls and roofs

def plaster(colour, dark):
    def paint_plaster(n, rng):
        s = (n, n)
        mottle = p.spectral_noise(s, rng, n / 6)
        albedo = p.mix(p.rgb(colour), p.rgb(dark), p.posterise(mottle, 3) * 0.6)
        chips = p.smoothstep(0.79, 0.82, p.spectral_noise(s, rng, n / 10, detail=6))
        albedo = p.mix(albedo, p.rgb("#9c7c62"), chips * 0.8)
        trowel = p.spectral_noise(s, rng, 12, detail=3, beta=2.0)
        albedo = p.shade(albedo, 0.94 + 0.12 * trowel)
        return albedo, trowel * 0.4 - chips * 0.5, 2.5
    return paint_plaster


def brick(n, rng):
    s = (n, n)
    ident, edge, _, _ = p.courses(s, 16, 6, rng, stagger=0.5)
    body = p.smoothstep(1.0, 3.0, edge)
    tone = p.per_cell(ident, rng, 16 * 6)
    albedo = p.mix(p.rgb("#8e4a32"), p.rgb("#b56a45"), p.posterise(tone, 4))
    albedo = p.shade(albedo, wear(s, rng, 10, 0.08))
    albedo = p.mix(p.rgb("#b3a999"), albedo, body)
    return albedo, body * 0.8 + p.spectral_noise(s, rng, 4, beta=1.0) * 0.2, 3.0


def stone_blocks(n, rng):
    s = (n, n)
    ident, edge, _, _ = p.courses(s, 6, 4, rng, stagger=0.5, jitter=0.3)
    body = p.smoothstep(1.0, 5.0, edge)
    tone = p.per_cell(ident, rng, 24)
    albedo = p.mix(p.rgb("#9b8d78"), p.rgb("#c2b398"), p.posterise(tone, 4))
    albedo = p.shade(albedo, wear(s, rng, 20, 0.12))
    albedo = p.mix(p.rgb("#6e665a"), albedo, body)
    return albedo, body * 0.7 + p.spectral_noise(s, rng, 10) * 0.3, 3.0


def wood_planks(colour, dark, planks):
    def paint_planks(n, rng):
        s = (n, n)
        _, u = p.grid_coords(s)
        column = np.floor(u * planks).astype(np.int32)
        gap = np.minimum(u * planks - column, 1 - (u * planks - column)) * n / planks
        board = p.smoothstep(0.5, 2.0, gap)
        grain = p.spectral_noise(s, rng, 10, detail=4, beta=2.0, stretch=(12.0, 1.0))
        tone = rng.random(planks)[column]
        albedo = p.mix(p.rgb(dark), p.rgb(colour), p.posterise(0.5 * grain + 0.5 * tone, 4))
        albedo = p.shade(albedo, (0.35 + 0.65 * board) * wear(s, rng, n / 4, 0.08))
        return albedo, board * 0.7 + grain * 0.3, 3.0
    return paint_planks


def roof_tiles(n, rng):
    s = (n, n)
    ident, edge, fx, fy = p.courses(s, 10, 8, rng, stagger=0.5)
    curve = np.sin(np.pi * fx)
    overlap = p.smoothstep(0.0, 0.25, fy)
    tone = p.per_cell(ident, rng, 80)
    albedo = p.mix(p.rgb("#8d3f27"), p.rgb("#bf6a40"), p.posterise(0.6 * tone + 0.4 * curve, 4))
    albedo = p.shade(albedo, (0.55 + 0.45 * overlap) * wear(s, rng, n / 3, 0.1))
    return albedo, curve * 0.6 + overlap * 0.4, 3.0


def corrugated(colour, rust_amount):
    def paint_corrugated(n, rng):
        s = (n, n)
        _, u = p.grid_coords(s)
        ribs = 0.5 + 0.5 * np.cos(2 * np.pi * 16 * u)
        streaks = p.spectral_noise(s, rng, 24, detail=4, stretch=(8.0, 1.0))
        albedo = p.shade(p.fill(s, p.rgb(colour)), 0.75 + 0.25 * ribs)
        albedo = p.shade(albedo, 0.9 + 0.2 * streaks)
        rust = p.smoothstep(1 - rust_amount, 1.05 - rust_amount * 0.7,
                            p.spectral_noise(s, rng, n / 6) * 0.7 + streaks * 0.3)
        rust_colour = p.mix(p.rgb("#6e3a1e"), p.rgb("#a45a2a"), p.spectral_noise(s, rng, 6, beta=1.0))
        albedo = p.mix(albedo, rust_colour, rust)
        return albedo, ribs, 4.0
    return paint_corrugated


def concrete_wall(n, rng):
    s = (n, n)
    _, edge, fx, fy = p.courses(s, 2, 2, rng, stagger=0.0)
    seam = p.smoothstep(0.5, 2.5, edge)
    ties = np.zeros(s, np.float32)
    for cx in (0.25, 0.75):
        for cy in (0.25, 0.75):
            ties = np.maximum(ties, 1 - p.smoothstep(0.01, 0.02, np.hypot(fx - cx, fy - cy)))
    albedo = p.mix(p.rgb("#8a8882"), p.rgb("#a5a29a"), p.posterise(p.spectral_noise(s, rng, 40), 3))
    streaks = p.spectral_noise(s, rng, 30, stretch=(8.0, 1.0))
    albedo = p.shade(albedo, (0.9 + 0.15 * streaks) * (0.6 + 0.4 * seam) * (1 - 0.4 * ties))
    return albedo, seam * 0.7 - ties * 0.5 + streaks * 0.2, 2.0


# ---------------------------------------------------------------- props

def painted_metal(colour, scratch_colour):
    def paint_metal(n, rng):
        s = (n, n)
        albedo = p.shade(p.fill(s, p.rgb(colour)), wear(s, rng, n / 3, 0.1))
        scratches = p.smoothstep(0.8, 0.86, p.spectral_noise(s, rng, 6, detail=3, beta=1.5, stretch=(1.0, 6.0)))
        albedo = p.mix(albedo, p.rgb(scratch_colour), scratches * 0.7)
        return albedo, -scratches * 0.5, 2.0
    return paint_metal


def rust(n, rng):
    s = (n, n)
    flakes = p.spectral_noise(s, rng, 8, detail=4, beta=1.5)
    albedo = p.mix(p.rgb("#5e2f18"), p.rgb("#a35a2b"), p.posterise(flakes, 4))
    paint = p.smoothstep(0.6, 0.65, p.spectral_noise(s, rng, n / 4))
    albedo = p.mix(albedo, p.rgb("#5f6443"), paint)
    return albedo, flakes * 0.6 + paint * 0.4, 3.0


def drum_red(n, rng):
    """Painted once around a drum: u runs around it, v from the top rim down; two rolling hoops
    and a flame mark in a white diamond on the front."""
    s = (n, n)
    v, u = p.grid_coords(s)
    albedo = p.shade(p.fill(s, p.rgb("#a52a1e")), wear(s, rng, n / 4, 0.1))
    hoops = np.zeros(s, np.float32)
    for h in (0.33, 0.67):
        hoops = np.maximum(hoops, 1 - p.smoothstep(0.008, 0.018, np.abs(v - h)))
    rims = 1 - p.smoothstep(0.02, 0.035, np.minimum(v, 1 - v))
    albedo = p.shade(albedo, 1 - 0.35 * hoops)
    albedo = p.mix(albedo, p.rgb("#3a3430"), rims)
    # The mark is drawn twice around the drum so one is always in view; each half of the
    # picture covers about as much height as width on the drum, so the mark is not squashed.
    lx, ly = (u * 2) % 1.0 - 0.5, v - 0.5
    diamond = 1 - p.smoothstep(0.2, 0.21, np.abs(lx) + np.abs(ly))
    t = np.clip((ly + 0.12) / 0.22, 0, 1)  # 0 at the flame's tip, 1 at its base
    width = 0.075 * np.sin(np.pi * t ** 1.6) * (1 + 0.2 * np.sin(9 * ly + 3 * np.sign(lx)))
    flame = (np.abs(lx) < width) & (np.abs(ly) < 0.11)
    albedo = p.mix(albedo, p.rgb("#ece6d8"), diamond)
    albedo = p.mix(albedo, p.rgb("#d9761c"), flame.astype(np.float32) * diamond)
    scuff = p.smoothstep(0.8, 0.86, p.spectral_noise(s, rng, 5, detail=3, beta=1.5))
    albedo = p.mix(albedo, p.rgb("#6a5446"), scuff * 0.6)
    return albedo, -hoops * 0.8 - rims * 0.3, 3.0


def bomb_panel(n, rng):
    """The bomb's timer face: a dark case, a red digit display and two buttons."""
    s = (n, n)
    v, u = p.grid_coords(s)
    albedo = p.shade(p.fill(s, p.rgb("#2c2f2a")), wear(s, rng, n / 4, 0.1))
    screen = (np.abs(u - 0.5) < 0.38) & (np.abs(v - 0.38) < 0.16)
    albedo[screen] = p.rgb("#140605")
    segments = np.zeros(s, bool)
    for digit in range(4):  # four "8"-like digits, lit segments only
        cx = 0.2 + digit * 0.2 + (0.04 if digit >= 2 else 0)
        lx, ly = u - cx, v - 0.38
        vert = (np.abs(np.abs(lx) - 0.045) < 0.01) & (np.abs(ly) < 0.1) & (np.abs(ly) > 0.01)
        horiz = (np.abs(lx) < 0.04) & ((np.abs(ly) < 0.008) | (np.abs(np.abs(ly) - 0.1) < 0.008))
        segments |= (vert | horiz) & screen
    albedo[segments] = p.rgb("#ff3b22")
    for cx, colour in ((0.32, "#c9a020"), (0.68, "#b02018")):
        button = np.hypot(u - cx, v - 0.75) < 0.07
        albedo[button] = p.rgb(colour)
    height = np.where(screen, -0.5, 0.0) + np.where(albedo[:, :, 0] > 0.6, 0.4, 0.0)
    return albedo, height.astype(np.float32), 2.0


def hazard_stripes(n, rng):
    s = (n, n)
    v, u = p.grid_coords(s)
    stripe = ((u + v) * 4) % 1.0 < 0.5
    albedo = np.where(stripe[:, :, None], p.rgb("#d8a91c"), p.rgb("#1f1d1a")).astype(np.float32)
    albedo = p.shade(albedo, wear(s, rng, n / 3, 0.15))
    chips = p.smoothstep(0.78, 0.84, p.spectral_noise(s, rng, 6, detail=3))
    albedo = p.mix(albedo, p.rgb("#6a665e"), chips * 0.8)
    return albedo, -chips * 0.5, 2.0


def woven(colour, dark, threads):
    def paint_woven(n, rng):
        s = (n, n)
        v, u = p.grid_coords(s)
        weave = 0.5 + 0.25 * (np.sin(2 * np.pi * threads * u) + np.sin(2 * np.pi * threads * v))
        albedo = p.mix(p.rgb(dark), p.rgb(colour), p.posterise(p.spectral_noise(s, rng, n / 4), 3) * 0.5 + 0.5)
        albedo = p.shade(albedo, (0.85 + 0.15 * weave) * wear(s, rng, n / 6, 0.1))
        return albedo, weave * 0.5 + p.spectral_noise(s, rng, n / 8) * 0.5, 2.0
    return paint_woven


def rock(n, rng):
    s = (n, n)
    near, second, ident = p.cells(s, (5, 5), rng)
    facets = p.per_cell(ident, rng, 25)
    cracks = p.smoothstep(0.0, 0.04, second - near)
    grain = p.spectral_noise(s, rng, 6, detail=3, beta=1.5)
    albedo = p.mix(p.rgb("#77706a"), p.rgb("#a59c8c"), p.posterise(0.5 * facets + 0.5 * grain, 4))
    albedo = p.mix(p.rgb("#4b4640"), albedo, cracks)
    lichen = p.smoothstep(0.7, 0.75, p.spectral_noise(s, rng, n / 6))
    albedo = p.mix(albedo, p.rgb("#8a8a55"), lichen * 0.6)
    return albedo, facets * 0.4 + grain * 0.3 + cracks * 0.3, 3.0


def bark(n, rng):
    s = (n, n)
    ridges = p.spectral_noise(s, rng, 16, detail=4, beta=2.0, stretch=(6.0, 1.0))
    fissure = p.smoothstep(0.25, 0.45, ridges)
    albedo = p.mix(p.rgb("#3b3128"), p.rgb("#7c6a55"), p.posterise(ridges, 4))
    albedo = p.shade(albedo, 0.5 + 0.5 * fissure)
    return albedo, ridges, 4.0


def leaves(dark, light, gap, count):
    def paint_leaves(n, rng):
        s = (n, n)
        near, _, ident = p.cells(s, (count, count), rng)
        leaf = 1 - p.smoothstep(0.4, 0.62, near)
        tone = p.per_cell(ident, rng, count * count)
        albedo = p.mix(p.rgb(dark), p.rgb(light), p.posterise(tone, 4))
        albedo = p.mix(p.rgb(gap), albedo, leaf)
        return albedo, leaf * (0.5 + 0.5 * tone), 3.0
    return paint_leaves


def glass(n, rng):
    s = (n, n)
    v, u = p.grid_coords(s)
    glint = p.smoothstep(0.7, 0.9, 0.5 + 0.5 * np.sin(2 * np.pi * (u + v)))
    albedo = p.mix(p.rgb("#1e2628"), p.rgb("#4d5c60"), glint * 0.6)
    albedo = p.shade(albedo, wear(s, rng, n / 3, 0.15))
    return albedo, np.zeros(s, np.float32), 0.0


def rubber(n, rng):
    s = (n, n)
    v, u = p.grid_coords(s)
    tread = 0.5 + 0.5 * np.sign(np.sin(2 * np.pi * 8 * v))
    albedo = p.shade(p.fill(s, p.rgb("#2a2927")), (0.85 + 0.15 * tread) * wear(s, rng, n / 4, 0.1))
    return albedo, p.blur(tread.astype(np.float32), 1.0), 2.0


# ---------------------------------------------------------------- the table

TEXTURES_TABLE = {
    # name: (painter, size, roughness, metres a repeat covers on a surface)
    "ground_grass": (ground_grass, GROUND, 0.95, 4.0),
    "ground_sand": (ground_sand, GROUND, 0.95, 4.0),
    "ground_gravel": (ground_gravel, GROUND, 0.9, 4.0),
    "ground_dirt": (ground_dirt, GROUND, 0.95, 4.0),
    "ground_asphalt": (ground_asphalt, GROUND, 0.85, 4.0),
    "ground_asphalt_lines": (ground_asphalt_lines, GROUND, 0.85, 4.0),
    "ground_concrete": (ground_concrete, GROUND, 0.85, 4.0),
    "plaster_ochre": (plaster("#c6a274", "#ad8a5e"), BUILDING, 0.9, 3.0),
    "plaster_sand": (plaster("#d8c7a4", "#bfa982"), BUILDING, 0.9, 3.0),
    "plaster_white": (plaster("#e2ddd0", "#c8c0ae"), BUILDING, 0.85, 3.0),
    "brick": (brick, BUILDING, 0.9, 2.0),
    "stone_blocks": (stone_blocks, BUILDING, 0.9, 2.5),
    "wood_planks": (wood_planks("#9a7450", "#5d4129", 6), BUILDING, 0.8, 1.2),
    "wood_painted": (wood_planks("#5a7b86", "#3b535c", 5), BUILDING, 0.75, 1.0),
    "roof_tiles": (roof_tiles, BUILDING, 0.8, 2.5),
    "corrugated_metal": (corrugated("#9aa0a2", 0.15), BUILDING, 0.5, 2.5),
    "corrugated_rust": (corrugated("#7d8a88", 0.45), BUILDING, 0.7, 2.5),
    "concrete_wall": (concrete_wall, BUILDING, 0.85, 3.0),
    "metal_olive": (painted_metal("#545a33", "#8c8a78"), PROP, 0.75, 1.5),
    "metal_sand": (painted_metal("#b59e72", "#7a6d58"), PROP, 0.75, 1.5),
    "metal_grey": (painted_metal("#6e7376", "#a4a8a8"), PROP, 0.65, 1.5),
    "metal_dark": (painted_metal("#2e3032", "#6c6f70"), PROP, 0.45, 1.5),
    "metal_rust": (rust, PROP, 0.8, 1.5),
    "drum_red": (drum_red, PROP, 0.55, 1.0),
    "bomb_panel": (bomb_panel, PROP, 0.5, 1.0),
    "hazard_stripes": (hazard_stripes, PROP, 0.6, 1.0),
    "canvas": (woven("#8b8a5c", "#6b6b45", 64), PROP, 0.9, 2.0),
    "sandbag": (woven("#b9a47a", "#94805a", 80), PROP, 0.95, 0.6),
    "rock": (rock, PROP, 0.9, 2.0),
    "bark": (bark, PROP, 0.9, 1.0),
    "leaves_olive": (leaves("#5d6548", "#9aa07c", "#3c4230", 16), PROP, 0.8, 0.8),
    "leaves_pine": (leaves("#26361f", "#4b6236", "#161d12", 22), PROP, 0.85, 1.0),
    "glass": (glass, PROP, 0.1, 1.0),
    "rubber": (rubber, PROP, 0.9, 1.0),
}

# Every material has a blackened twin, `<name>_burnt`, for what is left after an explosion: a
# wreck is its model drawn with each material swapped for its twin.
BURNT_TINT = [0.22, 0.2, 0.19]


def remove_stale(materials):
    """Delete the pictures an earlier run named in world.json that no texture makes now (the
    folder is shared with other generators, so only our own old files go)."""
    if not MATERIALS.exists():
        return
    wanted = {entry[key] for entry in materials.values() for key in ("base", "normal") if key in entry}
    for entry in json.loads(MATERIALS.read_text())["materials"].values():
        for key in ("base", "normal"):
            if key in entry and entry[key] not in wanted:
                (TEXTURES / entry[key]).unlink(missing_ok=True)


def main():
    TEXTURES.mkdir(parents=True, exist_ok=True)
    MATERIALS.parent.mkdir(parents=True, exist_ok=True)
    materials = {}
    for name, (painter, size, roughness, repeat) in TEXTURES_TABLE.items():
        albedo, height, strength = painter(size, p.generator(name))
        p.save(TEXTURES / f"{name}_albedo.png", albedo, COLOUR_LEVELS)
        entry = {"base": f"{name}_albedo.png", "roughness": roughness, "tint": [1, 1, 1],
                 "repeat_metres": repeat}
        if strength > 0:
            while height.shape[0] > NORMAL_MAX:
                h = height.shape[0] // 2
                height = height.reshape(h, 2, h, 2).mean(axis=(1, 3))
            smooth = p.blur(p.normalise(height), 0.7)
            p.save(TEXTURES / f"{name}_normal.png", p.normal_map(smooth, strength), NORMAL_LEVELS)
            entry["normal"] = f"{name}_normal.png"
        materials[name] = entry
    for name in list(materials):
        materials[f"{name}_burnt"] = dict(materials[name], roughness=0.95, tint=BURNT_TINT)
    remove_stale(materials)
    MATERIALS.write_text(json.dumps({"materials": materials}, indent=1, sort_keys=True) + "\n")


if __name__ == "__main__":
    main()
