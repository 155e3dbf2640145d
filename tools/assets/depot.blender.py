"""The depot's buildings as .glb under assets/models, each with `col_` collision boxes.

Run in Blender: blender --background --factory-startup --python tools/assets/depot.blender.py
Footprints and heights match the buildings the depot scene places (its warehouses, hangar,
office and watch tower), so they go in unscaled.
Every building stands on its origin with its front (door) facing -Y in Blender, +Z in the file.
"""

import math
import sys
from functools import partial
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))
import blend  # noqa: E402
import solids  # noqa: E402
from asset_paths import MODELS  # noqa: E402
from solids import at  # noqa: E402

STOREY = 3.0


def walls_around(width, depth):
    """For each wall: the placement of a frame whose X runs along the wall, Z up and -Y out of
    the building, and the wall's length. Front, left (+X), back, right."""
    return [(at(0, -depth / 2, 0), width), (at(width / 2, 0, 0, rz=90), depth),
            (at(0, depth / 2, 0, rz=180), width), (at(-width / 2, 0, 0, rz=270), depth)]


def window(part, frame, x, z, w, h, shutters):
    """A window on a wall frame: glass set in a stone or painted surround, a sill, and two
    shutters folded back (or none, for depot windows)."""
    part.box("glass", (x - w / 2, -0.03, z), (x + w / 2, 0.0, z + h), frame)
    part.box("stone_blocks", (x - w / 2 - 0.1, -0.12, z - 0.1), (x + w / 2 + 0.1, 0.0, z), frame)
    part.box("stone_blocks", (x - w / 2 - 0.08, -0.06, z + h), (x + w / 2 + 0.08, 0.0, z + h + 0.12), frame)
    if shutters:
        for side in (-1, 1):
            inner = x + side * (w / 2 + 0.02)
            outer = inner + side * w / 2
            part.box(shutters, (min(inner, outer), -0.06, z), (max(inner, outer), -0.02, z + h), frame)


def door(part, frame, x, w, h, mat, step=True):
    """A door on a wall frame under a stone lintel, with a step in front of it."""
    part.box(mat, (x - w / 2, -0.06, 0.0), (x + w / 2, 0.0, h), frame)
    part.box("stone_blocks", (x - w / 2 - 0.12, -0.1, h), (x + w / 2 + 0.12, 0.0, h + 0.18), frame)
    if step:
        part.box("stone_blocks", (x - w / 2 - 0.2, -0.45, 0.0), (x + w / 2 + 0.2, 0.0, 0.18), frame)


def window_row(part, frame, length, z, count, w, h, shutters, skip=()):
    """`count` windows spread evenly along a wall, but for the places in `skip`."""
    for i in range(count):
        if i in skip:
            continue
        x = -length / 2 + length * (i + 0.5) / count
        window(part, frame, x, z, w, h, shutters)


def gable_roof(part, width, depth, eaves, rise, roof_mat, gable_mat, overhang=0.4, slab=0.15):
    """Two sloping slabs meeting in a ridge along Y and the wall triangles that close the ends.
    Returns the ridge height."""
    half = width / 2 + overhang
    angle = math.atan2(rise, width / 2)
    slope = half / math.cos(angle)
    for side in (-1, 1):
        # Built flat with X along the ridge and Y down the slope, so tile rows follow the ridge.
        tilt = at(0, 0, eaves + rise + slab, rz=90 * side) @ at(rx=-math.degrees(angle))
        part.box(roof_mat, (-depth / 2 - overhang, 0.0, -slab), (depth / 2 + overhang, slope, 0.0),
                 tilt, local_uv=True)
    for y in (-depth / 2 + 0.01, depth / 2 - 0.01):  # flush with the wall below
        part.prism(gable_mat, [(width / 2, eaves), (0.0, eaves + rise), (-width / 2, eaves)], 0.02,
                   at(0, y, 0))
    return eaves + rise + slab


def parapet(part, width, depth, z, height, mat, cap="stone_blocks"):
    """A flat roof: the wall carried up `height` over it, with a coping along its edge."""
    t = 0.25
    part.box(mat, (-width / 2, -depth / 2, z), (width / 2, depth / 2, z + height - 0.08))
    for lo, hi in (((-width / 2 - 0.05, -depth / 2 - 0.05), (width / 2 + 0.05, -depth / 2 + t)),
                   ((-width / 2 - 0.05, depth / 2 - t), (width / 2 + 0.05, depth / 2 + 0.05)),
                   ((-width / 2 - 0.05, -depth / 2), (-width / 2 + t, depth / 2)),
                   ((width / 2 - t, -depth / 2), (width / 2 + 0.05, depth / 2))):
        part.box(cap, (lo[0], lo[1], z + height - 0.08), (hi[0], hi[1], z + height))


def warehouse(name, width, depth, height, cladding="corrugated_metal"):
    """Depot shed: concrete plinth, corrugated walls, a shallow corrugated gable roof, a roller
    door with hazard-striped posts in the front and a strip of high windows along the sides."""
    part = solids.Part()
    eaves = height - 1.2
    part.box("concrete_wall", (-width / 2, -depth / 2, 0), (width / 2, depth / 2, 1.2))
    part.box(cladding, (-width / 2 + 0.05, -depth / 2 + 0.05, 1.2), (width / 2 - 0.05, depth / 2 - 0.05, eaves))
    walls = walls_around(width, depth)
    front = walls[0][0]
    door_w, door_h = min(6.0, width * 0.45), min(5.0, eaves - 1.0)
    part.box("metal_grey", (-door_w / 2, -0.1, 0), (door_w / 2, 0.0, door_h), front)
    for x in (-door_w / 2 - 0.25, door_w / 2):
        part.box("hazard_stripes", (x, -0.2, 0), (x + 0.25, 0.0, door_h + 0.25), front)
    part.box("hazard_stripes", (-door_w / 2 - 0.25, -0.2, door_h), (door_w / 2 + 0.25, 0.0, door_h + 0.35), front)
    door(part, front, width / 2 - 1.5, 1.0, 2.1, "metal_dark", step=False)
    for frame, length in walls[1::2]:
        window_row(part, frame, length, eaves - 1.3, max(2, int(length // 3)), 1.6, 0.7, None)
    top = gable_roof(part, width, depth, eaves, 1.05, "corrugated_rust", cladding, overhang=0.3)
    body = part.to_object(name)
    solids.collision_box("body", (-width / 2, -depth / 2, 0), (width / 2, depth / 2, top), body)


def hangar(name):
    """Round-roofed hangar, 16 x 16 m and 10 m high, a large sliding door in front."""
    width, depth, height = 16.0, 16.0, 10.0
    part = solids.Part()
    arch = [(width / 2, 0.0)]
    steps = 8
    for i in range(steps + 1):
        a = math.pi * i / steps
        arch.append((math.cos(a) * width / 2, 3.0 + math.sin(a) * (height - 3.0)))
    arch.append((-width / 2, 0.0))
    part.prism("corrugated_metal", arch, depth)
    front = walls_around(width, depth)[0][0]
    part.box("metal_grey", (-4.5, -0.1, 0), (4.5, 0.0, 6.5), front)
    part.box("hazard_stripes", (-4.8, -0.2, 6.5), (4.8, 0.0, 6.9), front)
    part.box("concrete_wall", (-width / 2 - 0.1, -depth / 2 - 0.1, 0), (width / 2 + 0.1, depth / 2 + 0.1, 0.6))
    body = part.to_object(name)
    solids.collision_box("body", (-width / 2, -depth / 2, 0), (width / 2, depth / 2, height), body)


def office(name):
    """Two-storey concrete office, 10 x 8 m, flat roof, rows of windows and a metal door."""
    width, depth, height = 10.0, 8.0, 6.0
    part = solids.Part()
    part.box("concrete_wall", (-width / 2, -depth / 2, 0), (width / 2, depth / 2, height - 0.4))
    for i, (frame, length) in enumerate(walls_around(width, depth)):
        count = max(1, int(length // 2.5))
        for s in range(2):
            skip = (count // 2,) if (i == 0 and s == 0) else ()
            window_row(part, frame, length, s * STOREY + 1.0, count, 1.4, 1.1, None, skip)
        if i == 0:
            door(part, frame, -length / 2 + length * (count // 2 + 0.5) / count, 1.0, 2.1, "metal_dark")
    parapet(part, width, depth, height - 0.4, 0.4, "concrete_wall", cap="metal_grey")
    part.box("metal_grey", (1.5, 1.0, height), (3.0, 2.5, height + 0.8))  # roof unit
    body = part.to_object(name)
    solids.collision_box("body", (-width / 2, -depth / 2, 0), (width / 2, depth / 2, height), body)


def watch_tower(name):
    """A 12 m steel watch tower on a 4 x 4 m footprint: braced legs, a ladder, a cabin with
    waist-high walls and a tin roof."""
    part = solids.Part()
    half, deck = 1.8, 8.5
    legs = [(x, y) for x in (-half, half) for y in (-half, half)]
    for x, y in legs:
        part.box("metal_grey", (x - 0.1, y - 0.1, 0), (x + 0.1, y + 0.1, deck))
    span = 2 * half
    for frame, length in walls_around(span, span):
        for z0 in (0.5, 4.5):
            rise = 3.5
            angle = math.degrees(math.atan2(rise, span))
            brace = math.hypot(rise, span)
            for sign in (-1, 1):
                part.box("metal_grey", (-brace / 2, -0.03, -0.04), (brace / 2, 0.03, 0.04),
                         frame @ at(0, 0, z0 + rise / 2, ry=-sign * angle))
    part.box("wood_planks", (-2.0, -2.0, deck), (2.0, 2.0, deck + 0.2))
    for frame, length in walls_around(4.0, 4.0):
        part.box("wood_painted", (-2.0, -0.05, deck + 0.2), (2.0, 0.05, deck + 1.3), frame)
    for x, y in legs:
        part.box("metal_grey", (x - 0.06, y - 0.06, deck + 0.2), (x + 0.06, y + 0.06, 11.3))
    part.box("corrugated_metal", (-2.3, -2.3, 11.3), (2.3, 2.3, 11.45))
    part.cylinder("corrugated_metal", 3.2, 0.55, segments=4, radius_top=0.2,
                  matrix=at(0, 0, 11.45, rz=45), sharp=True)
    # Ladder up the front.
    for x in (-0.3, 0.3):
        part.box("metal_dark", (x - 0.03, -half - 0.45, 0), (x + 0.03, -half - 0.39, deck + 1.2))
    for i in range(17):
        z = 0.4 + i * 0.5
        part.box("metal_dark", (-0.3, -half - 0.43, z), (0.3, -half - 0.41, z + 0.04))
    part.cylinder("metal_dark", 0.18, 0.3, segments=8, radius_top=0.25,
                  matrix=at(1.6, -1.6, 11.0, rx=180))  # floodlight
    body = part.to_object(name)
    for i, (x, y) in enumerate(legs):
        solids.collision_box(f"leg{i}", (x - 0.1, y - 0.1, 0), (x + 0.1, y + 0.1, deck), body)
    solids.collision_box("cabin", (-2.0, -2.0, deck), (2.0, 2.0, 12.0), body)


BUILDINGS = {
    "warehouse": partial(warehouse, width=16.0, depth=10.0, height=8.0),
    "storehouse": partial(warehouse, width=14.0, depth=12.0, height=8.0, cladding="corrugated_rust"),
    "hangar": hangar, "office": office, "watch_tower": watch_tower,
}


def main():
    for name, make in BUILDINGS.items():
        blend.reset()
        make(name)
        blend.bake_ambient_occlusion()
        tris = blend.export_glb(MODELS / f"{name}.glb")
        print(f"model {name}: {tris} triangles")


if __name__ == "__main__":
    main()
