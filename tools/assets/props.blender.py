"""Props of both maps as .glb under assets/models: cover, objectives, vehicles, trees and rocks.

Run in Blender: blender --background --factory-startup --python tools/assets/props.blender.py
Each prop stands on its origin, faces -Y in Blender (+Z in the file), and is sized for the
places the mission scenes give it (crates 1.2 m, sandbag walls 3 x 0.9 m, tanks 3.4 x 5.5 m hull).
"""

import math
import random
import sys
from functools import partial
from pathlib import Path

from mathutils import Matrix

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))
import blend  # noqa: E402
import solids  # noqa: E402
from asset_paths import MODELS  # noqa: E402
from solids import at  # noqa: E402


def crate(name, body, frame):
    """A 1.2 m crate: a panelled box held by battens along every edge."""
    part = solids.Part()
    s, b = 1.2, 0.08
    inset = s / 2 - 0.04
    part.box(body, (-inset, -inset, 0.04), (inset, inset, s - 0.04))
    edge = s / 2 - b / 2  # centre line of a batten
    for x in (-edge, edge):
        for y in (-edge, edge):
            part.box(frame, (x - b / 2, y - b / 2, 0), (x + b / 2, y + b / 2, s))
    for z in (0, s - b):
        for c in (-edge, edge):
            part.box(frame, (-s / 2, c - b / 2, z), (s / 2, c + b / 2, z + b))
            part.box(frame, (c - b / 2, -s / 2, z), (c + b / 2, s / 2, z + b))
    part.to_object(name)


def sandbags(name):
    """A wall of bags 3 m long, 0.9 m deep, 1 m high, in three staggered courses."""
    part = solids.Part()
    rng = random.Random(name)
    length, bag_l, bag_h = 3.0, 0.6, 0.32
    for course in range(3):
        z = course * bag_h
        depth = 0.9 - course * 0.15
        offset = 0 if course % 2 == 0 else bag_l / 2
        x = -length / 2 + offset
        while x + bag_l <= length / 2 + 1e-6:
            rows = (0.0,) if course == 2 else (-depth / 4, depth / 4)
            # A bag: a six-sided roll lying along X, flat faces top and bottom so the courses
            # rest on each other, widened to fill its share of the wall's depth.
            radius = bag_h / math.sqrt(3)
            widen = Matrix.Diagonal((1.0, 0.95 * depth / len(rows) / (2 * radius), 1.0, 1.0))
            for row in rows:
                place = at(x + 0.015, row, z + bag_h / 2, rz=rng.uniform(-6, 6), ry=90)
                part.cylinder("sandbag", radius, bag_l - 0.03, segments=6,
                              matrix=place @ widen @ at(rz=30))
            x += bag_l
    part.to_object(name)


def fuel_drum(name):
    """0.6 m across, 0.9 m high, red with the flame mark."""
    part = solids.Part()
    part.cylinder("drum_red", 0.3, 0.9, segments=16, caps=False)
    part.cylinder("metal_dark", 0.29, 0.02, segments=16, matrix=at(z=0.87))
    part.cylinder("metal_dark", 0.29, 0.02, segments=16, matrix=at(z=0.0))
    part.cylinder("metal_dark", 0.04, 0.03, segments=6, matrix=at(0.17, 0.0, 0.89))
    part.to_object(name)


def barrels(name):
    """Four grey oil barrels on a pallet, 1 x 1 m and 1.2 m high: cover that does not explode
    (the red drums do)."""
    part = solids.Part()
    part.box("wood_planks", (-0.5, -0.5, 0.0), (0.5, 0.5, 0.14))
    for x in (-0.25, 0.25):
        for y in (-0.25, 0.25):
            turn = x * 90 + y * 50  # so the barrels do not show the same side of their paint
            part.cylinder("metal_grey", 0.24, 1.04, segments=12, matrix=at(x, y, 0.14, rz=turn))
            part.cylinder("metal_dark", 0.245, 0.04, segments=12, caps=False, matrix=at(x, y, 0.5, rz=turn))
    part.to_object(name)


def fuel_tank(name):
    """A horizontal tank 2 m across and 4 m long on two saddles, with a hatch and an outlet."""
    part = solids.Part()
    part.cylinder("metal_grey", 0.95, 3.6, segments=16, caps=False,
                  matrix=at(0, -1.8, 1.05, rx=-90), wrap_repeat=3)
    for y in (-1.8, 1.8):
        part.cylinder("metal_grey", 0.95, 0.2, segments=16, radius_top=0.6,
                      matrix=at(0, y, 1.05, rx=90 if y < 0 else -90))
    for y in (-1.2, 1.2):
        part.box("concrete_wall", (-0.8, y - 0.2, 0), (0.8, y + 0.2, 0.5))
    part.cylinder("metal_dark", 0.25, 0.15, segments=8, matrix=at(0, 0.6, 1.95))
    part.cylinder("metal_dark", 0.08, 1.0, segments=6, matrix=at(0.5, -1.4, 0.2))  # outlet pipe
    part.to_object(name)


def bomb(name):
    """An olive bomb case lying on the ground with a timer box strapped on top."""
    part = solids.Part()
    r, body = 0.17, 0.7
    part.cylinder("metal_olive", r, body, segments=10, caps=False, matrix=at(0, -body / 2, r, rx=-90))
    part.cylinder("metal_olive", r, 0.22, segments=10, radius_top=0.03, matrix=at(0, -body / 2, r, rx=90))
    part.cylinder("metal_olive", r, 0.12, segments=10, radius_top=0.11, matrix=at(0, body / 2, r, rx=-90))
    for turn in (45, 135):  # tail fins, crossed
        part.box("metal_olive", (-0.005, -0.15, -0.21), (0.005, 0.15, 0.21), matrix=at(0, body / 2 + 0.2, r, ry=turn))
    part.box("metal_dark", (-0.14, -0.08, 0), (0.14, 0.08, 0.08), matrix=at(0, 0, 2 * r - 0.02))
    # The timer face is one picture: map it whole onto the top of the box.
    face = part.box("bomb_panel", (-0.12, -0.07, 0.0), (0.12, 0.07, 0.01), matrix=at(0, 0, 2 * r + 0.06))
    top = max(face, key=lambda f: f.calc_center_median().z)
    for loop in top.loops:
        c = loop.vert.co
        loop[part.uv].uv = ((c.x + 0.12) / 0.24, (c.y + 0.07) / 0.14)
    for y in (-0.2, 0.2):
        part.cylinder("metal_dark", r + 0.01, 0.03, segments=10, caps=False, matrix=at(0, y, r, rx=-90))
    part.to_object(name)


def wheel(part, x, y, radius, width):
    """A tyre and hub turning about X, centred on (x, y) and standing on the ground."""
    part.cylinder("rubber", radius, width, segments=8, matrix=at(x - width / 2, y, radius, ry=90))
    part.cylinder("metal_dark", radius * 0.55, width + 0.02, segments=6,
                  matrix=at(x - width / 2 - 0.01, y, radius, ry=90))


def truck(name):
    """A 6 m army lorry, sand paint: cab at the front (-Y), canvas-covered bed behind."""
    part = solids.Part()
    paint = "metal_sand"
    part.box("metal_dark", (-0.5, -3.0, 0.55), (0.5, 2.9, 0.85))  # chassis
    part.box(paint, (-1.1, -3.0, 0.85), (1.1, -1.6, 2.0))  # cab body
    part.box(paint, (-1.05, -2.5, 2.0), (1.05, -1.6, 2.65))  # cab roof block
    part.box("glass", (-0.9, -2.52, 2.05), (0.9, -2.48, 2.55))  # windscreen
    for x in (-1.12, 1.08):
        part.box("glass", (x, -2.3, 2.05), (x + 0.04, -1.8, 2.5))
    part.box(paint, (-1.1, -3.3, 0.6), (1.1, -3.0, 1.5))  # bonnet front and grille
    part.box("metal_dark", (-0.7, -3.32, 0.8), (0.7, -3.29, 1.35))
    part.box("metal_dark", (-1.2, -3.4, 0.45), (1.2, -3.25, 0.65))  # bumper
    part.box(paint, (-1.1, -1.5, 0.85), (1.1, 2.9, 1.25))  # bed
    for x in (-1.1, 1.06):
        part.box(paint, (x, -1.5, 1.25), (x + 0.04, 2.9, 1.6))
    # Canvas cover over hoops: a rounded top from an outline.
    outline = [(1.1, 1.25), (1.1, 2.3), (0.8, 2.75), (0.0, 2.9), (-0.8, 2.75), (-1.1, 2.3), (-1.1, 1.25)]
    part.prism("canvas", outline, 4.3, matrix=at(0, 0.7, 0))
    for y in (-2.25, 0.2, 1.45):
        for x in (-1.25, 1.25):
            wheel(part, x, y, 0.5, 0.3)
    part.to_object(name)


def tank(name):
    """A 7 m tank, olive drab: hull and tracks in one node, the turret (with its gun) a child
    node `turret` turning about its ring."""
    hull = solids.Part()
    paint = "metal_olive"
    hull.box(paint, (-1.2, -2.9, 0.55), (1.2, 2.9, 1.55))
    hull.prism(paint, [(-2.9, 0.55), (-2.9, 1.55), (-3.4, 1.0)], 2.4, matrix=at(rz=90))  # glacis
    hull.box(paint, (-1.1, 0.9, 1.55), (1.1, 2.8, 1.72))  # engine deck
    for side in (-1, 1):
        x0, x1 = (1.2, 1.75) if side > 0 else (-1.75, -1.2)
        # A track: a long band with rounded ends, road wheels on its outer face and a mudguard
        # over it reaching a little past.
        hull.prism("rubber", [(-3.2, 0.55), (-2.7, 0.0), (2.7, 0.0), (3.2, 0.55), (3.0, 1.05), (-3.0, 1.05)],
                   x1 - x0, matrix=at((x0 + x1) / 2, 0, 0, rz=90))
        guard = (x0, x1 + 0.05) if side > 0 else (x0 - 0.05, x1)
        hull.box(paint, (guard[0], -3.1, 1.05), (guard[1], 3.1, 1.15))
        wheel_face = x1 if side > 0 else x0 - 0.04
        for i in range(5):
            hull.cylinder("metal_dark", 0.38, 0.04, segments=6, matrix=at(wheel_face, -2.2 + i * 1.1, 0.45, ry=90))
    hull_obj = hull.to_object(name)
    ring = (0.0, 0.1, 1.55)
    rx, ry, rz = ring
    turret = solids.Part()
    # Side profile (front to the left, -Y): a sloped face, a flat roof, a rear bustle.
    profile = [(-1.3, 0.0), (1.2, 0.0), (1.35, 0.45), (1.1, 0.75), (-0.6, 0.75), (-1.3, 0.35)]
    turret.prism(paint, profile, 2.2, matrix=at(*ring, rz=90))
    turret.box(paint, (-0.5, -1.55, 0.1), (0.5, -1.25, 0.55), matrix=at(*ring))  # mantlet
    turret.cylinder(paint, 0.12, 2.6, segments=8, matrix=at(rx, ry - 1.5, rz + 0.33, rx=90))
    turret.cylinder("metal_dark", 0.16, 0.4, segments=8, matrix=at(rx, ry - 3.8, rz + 0.33, rx=90))
    turret.cylinder("metal_dark", 0.33, 0.12, segments=10, matrix=at(rx + 0.4, ry + 0.2, rz + 0.75))  # hatch
    turret.box("metal_dark", (-0.85, 1.25, 0.1), (0.85, 1.55, 0.5), matrix=at(*ring))  # stowage box
    turret.to_object("turret", parent=hull_obj, location=ring)


def olive_tree(name):
    """A short gnarled trunk and a wide, low crown: the village's tree, about 5 m high."""
    rng = random.Random(name)
    part = solids.Part()
    part.cylinder("bark", 0.38, 1.4, segments=7, radius_top=0.24, caps=False, matrix=at(rz=10, rx=6))
    part.cylinder("bark", 0.2, 1.6, segments=6, radius_top=0.1, caps=False, matrix=at(0.1, -0.15, 1.3, ry=40))
    part.cylinder("bark", 0.18, 1.5, segments=6, radius_top=0.09, caps=False, matrix=at(-0.1, 0.15, 1.3, ry=-35, rx=15))
    for x, y, z, r in ((1.4, -0.2, 2.7, 1.4), (-1.3, 0.4, 2.8, 1.3), (0.0, 0.1, 3.4, 1.5), (0.2, -1.1, 2.9, 1.1)):
        part.blob("leaves_olive", r, 2, rng, 0.2, squash=(1.1, 1.0, 0.6), matrix=at(x, y, z))
    part.to_object(name)


def pine_tree(name):
    """A tall conifer of stacked cones, about 9 m: the tree at the depot's edges."""
    part = solids.Part()
    part.cylinder("bark", 0.25, 3.0, segments=7, radius_top=0.15, caps=False)
    for i, (z, r, h) in enumerate(((1.8, 2.2, 3.0), (3.6, 1.8, 2.8), (5.2, 1.35, 2.6), (6.7, 0.9, 2.4))):
        part.cylinder("leaves_pine", r, h, segments=9, radius_top=0.0, matrix=at(0, 0, z, rz=i * 20), wrap_repeat=3)
    part.to_object(name)


def rock(name, size, squash):
    """A boulder half sunk in the ground, `size` metres round before `squash` (x, y, z)."""
    part = solids.Part()
    part.blob("rock", size, 2, random.Random(name), 0.35, squash=squash, matrix=at(z=size * squash[2] * 0.6))
    part.to_object(name)


def barrier(name):
    """A 3 m concrete road barrier with hazard stripes along its top (the depot's cover)."""
    part = solids.Part()
    outline = [(-0.3, 0), (0.3, 0), (0.3, 0.12), (0.12, 0.35), (0.1, 1.0), (-0.1, 1.0), (-0.12, 0.35), (-0.3, 0.12)]
    part.prism("concrete_wall", outline, 3.0, matrix=at(rz=90))
    part.box("hazard_stripes", (-1.5, -0.105, 0.8), (1.5, 0.105, 1.01))
    part.to_object(name)


def fence_wire(name):
    """A 3 m depot fence section: posts, top and bottom rails and a mesh of thin wires."""
    part = solids.Part()
    for x in (-1.5, 1.5):
        part.box("metal_grey", (x - 0.05, -0.05, 0), (x + 0.05, 0.05, 2.2))
    for z in (0.1, 1.1, 2.1):
        part.box("metal_grey", (-1.5, -0.025, z), (1.5, 0.025, z + 0.04))
    for i in range(-6, 7):
        x = i * 0.22
        part.box("metal_grey", (x - 0.01, -0.01, 0.1), (x + 0.01, 0.01, 2.1))
    part.to_object(name)


def wall_stone(name):
    """A 3 m village wall of stone blocks, 1.2 m high, with a plaster cap."""
    part = solids.Part()
    part.box("stone_blocks", (-1.5, -0.2, 0), (1.5, 0.2, 1.1))
    part.box("plaster_white", (-1.55, -0.25, 1.1), (1.55, 0.25, 1.22))
    part.to_object(name)


def tent(name):
    """A 5 x 4 m ridge tent in olive canvas, its door open at the front."""
    part = solids.Part()
    outline = [(2.0, 0), (0.0, 2.6), (-2.0, 0)]
    part.prism("canvas", outline, 5.0)
    part.box("canvas", (-2.0, -2.5, 0), (2.0, 2.5, 0.02))
    part.prism("metal_dark", [(0.9, 0), (0, 1.2), (-0.9, 0)], 0.02, matrix=at(0, -2.51, 0))  # open door
    for y in (-2.55, 2.55):
        part.cylinder("wood_planks", 0.04, 2.75, segments=5, matrix=at(0, y, 0))
    part.to_object(name)


def well(name):
    """The village well: a round stone ring 2 m across with a wooden frame and bucket."""
    part = solids.Part()
    part.cylinder("stone_blocks", 1.0, 0.9, segments=14, caps=False, wrap_repeat=2)
    part.cylinder("stone_blocks", 0.8, 0.9, segments=14, caps=False, matrix=at(z=0.9, rx=180), wrap_repeat=2)
    part.cylinder("plaster_white", 1.05, 0.1, segments=14, matrix=at(z=0.9))
    part.cylinder("glass", 0.82, 0.02, segments=14, matrix=at(z=0.5))
    for x in (-0.9, 0.9):
        part.box("wood_planks", (x - 0.06, -0.06, 0.9), (x + 0.06, 0.06, 2.2))
    part.box("wood_planks", (-1.0, -0.05, 2.1), (1.0, 0.05, 2.2))
    part.cylinder("wood_planks", 0.12, 0.22, segments=8, radius_top=0.14, matrix=at(0, 0, 1.3))
    part.to_object(name)


def container(name):
    """A 6 m shipping container, rusty corrugated sides and doors at one end."""
    part = solids.Part()
    part.box("corrugated_rust", (-3.0, -1.25, 0.05), (3.0, 1.25, 2.55), matrix=at(rz=90))
    frame = "metal_rust"
    for x in (-1.25, 1.17):
        for y in (-3.0, 2.92):
            part.box(frame, (x - 0.02, y, 0), (x + 0.1, y + 0.1, 2.6))
    for z in (0.0, 2.52):
        for x in (-1.27, 1.19):
            part.box(frame, (x, -3.0, z), (x + 0.08, 3.0, z + 0.08))
    for x in (-0.6, 0.6):
        part.box("metal_dark", (x - 0.02, -3.03, 0.2), (x + 0.02, -3.0, 2.4))
    part.to_object(name)


def floodlight(name):
    """A 9 m floodlight pole for the depot: a steel mast on a concrete foot, two lamps."""
    part = solids.Part()
    part.box("concrete_wall", (-0.4, -0.4, 0), (0.4, 0.4, 0.5))
    part.cylinder("metal_grey", 0.12, 8.6, segments=8, radius_top=0.08, matrix=at(z=0.5))
    part.box("metal_grey", (-0.9, -0.05, 8.9), (0.9, 0.05, 9.0))
    for x in (-0.6, 0.6):
        part.box("metal_dark", (x - 0.25, -0.35, 8.6), (x + 0.25, 0.0, 8.95))
        part.box("glass", (x - 0.22, -0.36, 8.63), (x + 0.22, -0.34, 8.92))
    part.to_object(name)


PROPS = {
    "crate": partial(crate, body="wood_planks", frame="wood_planks"),
    "crate_military": partial(crate, body="metal_olive", frame="metal_dark"),
    "sandbags": sandbags, "fuel_drum": fuel_drum, "barrels": barrels, "fuel_tank": fuel_tank,
    "bomb": bomb, "truck": truck, "tank": tank, "tree_olive": olive_tree, "tree_pine": pine_tree,
    "rock_large": partial(rock, size=1.2, squash=(1.3, 1.0, 0.7)),
    "rock_small": partial(rock, size=0.5, squash=(1.0, 1.2, 0.8)),
    "barrier": barrier, "fence_wire": fence_wire, "wall_stone": wall_stone, "tent": tent,
    "well": well, "container": container, "floodlight": floodlight,
}


def main():
    for name, make in PROPS.items():
        blend.reset()
        make(name)
        blend.bake_ambient_occlusion()
        tris = blend.export_glb(MODELS / f"{name}.glb")
        print(f"model {name}: {tris} triangles")


if __name__ == "__main__":
    main()
