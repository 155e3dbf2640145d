"""The village's buildings and ground as .glb under assets/models, and the hills round both maps.

Run in Blender: blender --background --factory-startup --python tools/assets/village.blender.py
Buildings are assembled from building_kit's parts, so a player walks in at their doors, up their
stairs and onto their roofs; each carries the `col_` boxes it collides with. The village's
ground model holds the lower village with its streets, the terrace 3 m up with the chapel's
plaza and the orchard, the stairs and the ramp road between them, and the walls round the edge.
The mission scene places the buildings on it unscaled, their fronts (doors) facing -Y in
Blender, +Z in the game.
"""

import math
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))
import blend  # noqa: E402
import solids  # noqa: E402
from asset_paths import MODELS  # noqa: E402
from building_kit import (FLIGHT, STOREY, WALL, Building, box_on_map, door, gap, on_map, rect_minus,  # noqa: E402
                          spread, window)
from solids import at  # noqa: E402


def house_two(wall="plaster_ochre", shutters="wood_painted"):
    """Two storeys, 8 x 8 m: a stone stair up the left wall to the upper room, a wooden one up
    the right wall to the flat roof behind its parapet; doors front and back."""
    w, d = 8.0, 8.0
    b = Building(w, d)
    i0, i1 = w / 2 - WALL - 1.2, w / 2 - WALL
    y0 = -d / 2 + WALL + 1.2
    b.storey(0.0, [[door(-1.2), window(2.0)], [], [door(-1.6), window(1.6)], spread(7.5, 2)], wall,
             trim="stone_blocks", shutters=shutters, leaf="wood_planks")
    b.detail("stone_blocks", (-w / 2 + WALL, -d / 2 + WALL, 0.0), (w / 2 - WALL, d / 2 - WALL, 0.04))
    b.stair_well(i0, i1, y0, 1, 0.0, "stone_blocks", "wood_planks", wall)
    b.storey(STOREY, [spread(8, 2), spread(7.5, 2), spread(8, 2), []], wall, height=2.8,
             trim="stone_blocks", shutters=shutters)
    j0, j1 = -w / 2 + WALL, -w / 2 + WALL + 1.2
    b.stair_well(j0, j1, -d / 2 + WALL + 1.2 + FLIGHT, -1, STOREY, "wood_planks", "stone_blocks", wall,
                 rect=(-w / 2, -d / 2, w / 2, d / 2))
    b.parapet(6.0, wall)
    return b


def house_one(wall="plaster_sand", shutters="wood_planks"):
    """One storey, 7 x 6 m, and a roof terrace reached by a stone stair up the outside of its
    left wall."""
    w, d = 7.0, 6.0
    b = Building(w, d)
    b.storey(0.0, [[door(-1.0), window(1.6)], [window(1.5)], spread(7, 2), [window(0.0)]], wall,
             height=2.8, trim="stone_blocks", shutters=shutters, leaf="wood_planks")
    b.detail("stone_blocks", (-w / 2 + WALL, -d / 2 + WALL, 0.0), (w / 2 - WALL, d / 2 - WALL, 0.04))
    b.floor(3.0, "stone_blocks", rect=(-w / 2, -d / 2, w / 2, d / 2))
    # The stair climbs from the front corner along the outside of the left wall to a landing
    # level with the roof, and onto it through a gap in the parapet.
    x0, x1 = w / 2, w / 2 + 1.2
    b.flight(x0, x1, -d / 2 - 1.0, 1, 0.0, "stone_blocks", solid_below=True, cheeks=(x1,))
    top = -d / 2 - 1.0 + FLIGHT
    b.solid("stone_blocks", (x0, top, 0.0), (x1, d / 2, 3.0))
    b.parapet(3.0, wall, gaps=((), (gap(2.0, 1.2),), (), ()))
    return b


def house_gable(wall="plaster_white", shutters="wood_painted"):
    """One storey under a tiled roof, 8 x 7 m, two rooms through an inner doorway; doors front
    and back."""
    w, d = 8.0, 7.0
    b = Building(w, d)
    b.storey(0.0, [[door(-2.0), window(1.5)], [window(0.0)], [window(-2.0), door(1.8)], [window(0.0)]], wall,
             trim="stone_blocks", shutters=shutters, leaf="wood_painted")
    b.detail("wood_planks", (-w / 2 + WALL, -d / 2 + WALL, 0.0), (w / 2 - WALL, d / 2 - WALL, 0.04))
    # The inner wall across the middle, its doorway off to one side.
    b.wall(at(0.5, -d / 2 + WALL, 0, rz=90), d - 2 * WALL, 0.0, STOREY, [door(-0.8)], wall, thickness=0.2)
    b.gable_roof(STOREY, 2.2, "roof_tiles", wall)
    return b


def barn():
    """Stone barn, 10 x 14 m, 5.5 m to the eaves: wide doors in both gable ends, and a hay loft
    over the back half reached by a wooden stair."""
    w, d, eaves = 10.0, 14.0, 5.5
    b = Building(w, d)
    big = dict(width=2.8, height=3.4)
    b.storey(0.0, [[door(0.0, **big)], [window(-4.0, 0.8, 0.8, 4.0), window(0.0, 0.8, 0.8, 4.0), window(4.0, 0.8, 0.8, 4.0)],
                   [door(1.5, **big)], [window(-2.0, 0.8, 0.8, 4.0), window(3.0, 0.8, 0.8, 4.0)]],
             "stone_blocks", height=eaves, trim="wood_planks", shutters="wood_planks")
    b.detail("ground_dirt", (-w / 2 + WALL, -d / 2 + WALL, 0.0), (w / 2 - WALL, d / 2 - WALL, 0.03))
    loft_front = 0.5
    b.floor(3.0, "wood_planks", rect=(-w / 2 + WALL, loft_front, w / 2 - WALL, d / 2 - WALL))
    # Stair up the right wall to the loft's edge; a rail along the rest of the edge.
    x0, x1 = -w / 2 + WALL, -w / 2 + WALL + 1.2
    b.flight(x0, x1, loft_front - FLIGHT, 1, 0.0, "wood_planks")
    b.rail(x1, loft_front, w / 2 - WALL, loft_front + 0.1, 3.0, "wood_planks")
    b.gable_roof(eaves, 2.4, "roof_tiles", "stone_blocks")
    return b


def chapel():
    """White chapel, 9 x 14 m, 6 m to the eaves: a front and a side door, tall windows, pews
    and a bell gable over the front."""
    w, d, eaves = 9.0, 14.0, 6.0
    b = Building(w, d)
    tall = dict(width=0.8, height=2.2, sill=2.2)
    b.storey(0.0, [[door(0.0, 1.6, 2.8)], [window(-4.0, **tall), window(0.0, **tall), door(3.5)],
                   [window(0.0, 1.0, 1.6, 3.0)], [window(-4.0, **tall), window(0.0, **tall), window(4.0, **tall)]],
             "plaster_white", height=eaves, trim="stone_blocks")
    b.detail("stone_blocks", (-w / 2 + WALL, -d / 2 + WALL, 0.0), (w / 2 - WALL, d / 2 - WALL, 0.04))
    for row in range(5):
        y = -3.5 + row * 1.6
        for x0, x1 in ((-3.8, -0.9), (0.9, 3.8)):
            b.solid("wood_planks", (x0, y, 0.0), (x1, y + 0.5, 0.9))
    b.solid("stone_blocks", (-1.5, 5.2, 0.0), (1.5, 6.2, 1.1))  # altar
    b.gable_roof(eaves, 2.8, "roof_tiles", "plaster_white")
    b.detail("plaster_white", (-1.2, -d / 2 - 0.05, eaves + 2.0), (1.2, -d / 2 + 0.45, eaves + 4.2))
    b.detail("metal_dark", (-0.35, -d / 2 - 0.1, eaves + 2.6), (0.35, -d / 2 + 0.5, eaves + 3.5))
    return b


def shed():
    """A 6 x 5 m stone shed with a plank door, a window and a corrugated lean-to roof."""
    w, d, front, back = 6.0, 5.0, 3.0, 2.4
    b = Building(w, d)
    frames = b.wall_frames()
    b.wall(frames[0][0], w, 0.0, front, [door(-1.2), window(1.3, 0.7, 0.7, 1.1)], "stone_blocks", trim="wood_planks")
    b.wall(frames[2][0], w, 0.0, back, [], "stone_blocks")
    for side in (-1, 1):
        outline = [(-d / 2 + WALL, 0.0), (d / 2 - WALL, 0.0), (d / 2 - WALL, back + 0.2), (-d / 2 + WALL, front - 0.05)]
        x = side * (w / 2 - WALL / 2)
        b.part.prism("stone_blocks", [(y, z) for y, z in outline], WALL, at(x, 0, 0, rz=90))
        b.blocker((x - WALL / 2, -d / 2, 0.0), (x + WALL / 2, d / 2, back))
    b.detail("ground_dirt", (-w / 2 + WALL, -d / 2 + WALL, 0.0), (w / 2 - WALL, d / 2 - WALL, 0.03))
    angle = math.degrees(math.atan2(front - back, d))
    roof = math.hypot(front - back, d) + 0.6
    b.solid("corrugated_rust", (-w / 2 - 0.2, -0.3, 0.0), (w / 2 + 0.2, roof - 0.3, 0.08),
            at(0, -d / 2, front) @ at(rx=-angle), local_uv=True)
    return b


def arcade():
    """A 14 x 4 m loggia along the square: a flat roof on stone pillars in front of a back wall
    with two doorways."""
    w, d, h = 14.0, 4.0, 3.4
    b = Building(w, d)
    back = b.wall_frames()[2][0]
    b.wall(back, w, 0.0, h, [door(-3.5), door(3.5)], "plaster_ochre", trim="stone_blocks")
    for x in (-6.75, -4.05, -1.35, 1.35, 4.05, 6.75):
        b.solid("stone_blocks", (x - 0.25, -d / 2, 0.0), (x + 0.25, -d / 2 + 0.5, h))
    for x in (-w / 2, w / 2 - WALL):
        b.solid("plaster_ochre", (x, -d / 2 + 0.5, 0.0), (x + WALL, d / 2 - WALL, h))
    b.solid("stone_blocks", (-w / 2 - 0.1, -d / 2 - 0.1, h), (w / 2 + 0.1, d / 2, h + 0.3))
    b.detail("stone_blocks", (-w / 2 + WALL, -d / 2, 0.0), (w / 2 - WALL, d / 2 - WALL, 0.04))
    return b


def village_ground():
    """The village's ground: the lower village and its streets, the upper terrace 3 m up with
    the chapel's plaza and the orchard, the stairs and the ramp road between them, and the
    walls round the edge."""
    b = Building(100.0, 100.0)
    lower, terrace_top = (-50, -50, 50, 20), 3.0
    streets = [(-4, -50, 4, -10), (-15, -10, 15, 20), (-50, -2, -15, 4), (15, -2, 50, 4)]
    for r in streets:
        box_on_map(b, "stone_blocks", r, -0.3, 0.0, collide=False)
    for r in rect_minus(lower, streets):
        box_on_map(b, "ground_dirt", r, -0.3, 0.0, collide=False)
    x0, y0, x1, y1 = on_map(*lower)
    b.blocker((x0, y0, -1.0), (x1, y1, 0.0))
    # The terrace, less the two stairs cut into it.
    stairs = [(-4, 20, 4, 20 + FLIGHT), (-36, 20, -33.6, 20 + FLIGHT)]
    terrace = (-50, 20, 50, 50)
    for r in rect_minus(terrace, stairs):
        box_on_map(b, "stone_blocks", r, -1.0, terrace_top - 0.03, collide=False)
        x0, y0, x1, y1 = on_map(*r)
        b.blocker((x0, y0, -1.0), (x1, y1, terrace_top))
    plaza, orchard = (-14, 20 + FLIGHT, 14, 31), (-50, 20, -14, 50)
    for r in rect_minus(terrace, stairs + [plaza, orchard]):
        box_on_map(b, "ground_dirt", r, terrace_top - 0.03, terrace_top, collide=False)
    box_on_map(b, "stone_blocks", plaza, terrace_top - 0.03, terrace_top, collide=False)
    for r in rect_minus(orchard, stairs):
        box_on_map(b, "ground_grass", r, terrace_top - 0.03, terrace_top, collide=False)
    for sx0, sz0, sx1, sz1 in stairs:
        bx0, by0, bx1, by1 = on_map(sx0, sz0, sx1, sz1)
        b.flight(bx0, bx1, by1, -1, 0.0, "stone_blocks", solid_below=True, cheeks=(bx0, bx1))
    # The ramp road up the east side, walled both sides.
    rx0, ry0, rx1, ry1 = on_map(35, 2, 41, 20)
    b.ramp(rx0, rx1, ry1, -1, 0.0, terrace_top, 18.0, "stone_blocks", kerb="stone_blocks")
    # A low wall along the terrace's edge, open where the stairs and the ramp come up.
    edge = [(-50, -36), (-33.6, -4), (4, 35), (41, 50)]
    for a, c in edge:
        box_on_map(b, "stone_blocks", (a, 20, c, 20.4), terrace_top, terrace_top + 1.0)
    # The outer walls: 3.5 m round the lower village, a closed gate where the main street leaves,
    # 2.5 m above the terrace.
    for r in [(-50, -50, -4, -49.4), (4, -50, 50, -49.4), (-50, -49.4, -49.4, 20), (49.4, -49.4, 50, 20)]:
        box_on_map(b, "stone_blocks", r, 0.0, 3.5)
    box_on_map(b, "wood_planks", (-4, -49.8, 4, -49.6), 0.0, 3.2)
    for x in (-4.6, 4):
        box_on_map(b, "stone_blocks", (x, -50.2, x + 0.6, -49.2), 0.0, 4.2)
    for r in [(-50, 49.4, 50, 50), (-50, 20, -49.4, 49.4), (49.4, 20, 50, 49.4)]:
        box_on_map(b, "stone_blocks", r, terrace_top, terrace_top + 2.5)
    return b



def house_long(wall="plaster_white", shutters="wood_painted"):
    """A two-storey town house, 8 m of front to the street and 12 m deep under a tiled roof: a
    stone stair up the left wall, two rooms upstairs through an inner doorway; doors front, back
    and side."""
    w, d = 8.0, 12.0
    b = Building(w, d)
    i0, i1 = w / 2 - WALL - 1.2, w / 2 - WALL
    y0 = -d / 2 + WALL + 2.0
    b.storey(0.0, [[door(-1.0), window(2.0)], spread(11.5, 3, skip=(0, 1)), [window(-1.5), door(1.5)],
                   [door(0.0), window(3.5)]], wall, trim="stone_blocks", shutters=shutters,
             leaf="wood_planks")
    b.detail("stone_blocks", (-w / 2 + WALL, -d / 2 + WALL, 0.0), (w / 2 - WALL, d / 2 - WALL, 0.04))
    b.stair_well(i0, i1, y0, 1, 0.0, "stone_blocks", "wood_planks", wall)
    b.storey(STOREY, [spread(8, 2), spread(11.5, 2), spread(8, 2), [window(-3.0)]], wall, trim="stone_blocks")
    b.wall(at(0, 3.0, 0), w - 2 * WALL, STOREY, STOREY, [door(-0.8)], wall, thickness=0.2)
    b.gable_roof(2 * STOREY, 2.2, "roof_tiles", wall)
    return b


def market_hall():
    """An open market hall on the square, 12 x 8 m: a tiled roof on ten stone pillars."""
    w, d, eaves = 12.0, 8.0, 3.4
    b = Building(w, d)
    for x in (-5.8, -2.9, 0.0, 2.9, 5.8):
        for y in (-3.8, 3.8):
            b.solid("stone_blocks", (x - 0.2, y - 0.2, 0.0), (x + 0.2, y + 0.2, eaves))
    b.detail("stone_blocks", (-w / 2, -d / 2, 0.0), (w / 2, d / 2, 0.04))
    for y in (-4.0, 3.6):
        b.solid("wood_planks", (-w / 2, y, eaves - 0.3), (w / 2, y + 0.4, eaves))
    b.gable_roof(eaves, 1.6, "roof_tiles", "wood_planks")
    return b


def hills(name):
    """Low hills around the outside of a 100 x 100 m map, rising from the foot of its walls to
    about 30 m a hundred metres out: a horizon instead of the sky meeting the wall tops."""
    rng = random.Random(name)
    # Square rings (half-size, height) so the ground stays flat up to the walls at +-50 m.
    rings = [(50.5, 0.0), (56.0, 3.0), (66.0, 10.0), (82.0, 18.0), (110.0, 26.0), (150.0, 32.0)]
    around = 64
    waves = [(k, rng.uniform(0, 2 * math.pi), rng.uniform(0.3, 1.0) / k) for k in (1, 2, 3, 5, 8, 13)]

    def swell(t, ring):
        wave = sum(a * math.sin(2 * math.pi * k * t + phase + ring * 0.7) for k, phase, a in waves)
        return 0.7 + 0.5 * wave

    def on_square(half, t):
        side, f = divmod(t * 4, 1.0)
        x, y = [(-1 + 2 * f, -1), (1, -1 + 2 * f), (1 - 2 * f, 1), (-1, 1 - 2 * f)][int(side)]
        return x * half, y * half

    part = solids.Part()
    grid = [[part.bm.verts.new((*on_square(half, i / around), height * (swell(i / around, r) if r else 1)))
             for i in range(around)] for r, (half, height) in enumerate(rings)]
    faces = [part.bm.faces.new((grid[r][i], grid[r + 1][i], grid[r + 1][(i + 1) % around],
                                grid[r][(i + 1) % around]))  # counter-clockwise from above
             for r in range(len(rings) - 1) for i in range(around)]
    part.finish_faces(faces, "ground_grass")
    part.to_object(name)


MODELS_MADE = {
    "house_two": house_two, "house_one": house_one, "house_gable": house_gable, "house_long": house_long,
    "barn": barn, "chapel": chapel, "shed": shed, "arcade": arcade, "market_hall": market_hall,
    "village_ground": village_ground,
}


def main():
    for name, make in MODELS_MADE.items():
        blend.reset()
        print(f"model {name}: {make().finish(name)} triangles")
    blend.reset()
    hills("hills")
    blend.bake_ambient_occlusion()
    print(f"model hills: {blend.export_glb(MODELS / 'hills.glb')} triangles")


if __name__ == "__main__":
    main()
