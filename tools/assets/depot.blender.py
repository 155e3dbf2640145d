"""The depot's buildings and ground as .glb under assets/models.

Run in Blender: blender --background --factory-startup --python tools/assets/depot.blender.py
Buildings are assembled from building_kit's parts, so a player walks in at their doors, up their
stairs and onto their galleries and roofs; each carries the `col_` boxes it collides with. The
depot's ground model holds the yards in asphalt and concrete, the loading dock, and the walls
round the edge with the closed gate. The mission scene places the buildings on it unscaled, their
fronts (doors) facing -Y in Blender, +Z in the game.
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))
import blend  # noqa: E402
from building_kit import (FLIGHT, STOREY, WALL, Building, box_on_map, door, on_map, rect_minus, spread,  # noqa: E402
                          window)

CLAD = "corrugated_metal"
PLINTH = (1.2, "concrete_wall")


def high_windows(length, count, sill):
    """A strip of wide windows high on a shed's wall."""
    return spread(length, count, make=lambda x: window(x, 2.0, 0.9, sill))


def warehouse():
    """A 24 x 14 m shed, 7 m to the eaves: two roller doors and a door in front, a door at the
    back, high windows, and a mezzanine along the back wall reached by a steel stair."""
    w, d, eaves = 24.0, 14.0, 7.0
    b = Building(w, d)
    roller = dict(width=4.0, height=4.5)
    b.storey(0.0, [[door(-6.0, **roller), door(4.0, **roller), door(10.0)], high_windows(13.5, 3, 4.6),
                   [door(-8.0), *high_windows(24, 4, 4.6)[1:]], high_windows(13.5, 3, 4.6)], CLAD, height=eaves,
             plinth=PLINTH, trim="hazard_stripes")
    b.detail("ground_concrete", (-w / 2 + WALL, -d / 2 + WALL, 0.0), (w / 2 - WALL, d / 2 - WALL, 0.03))
    deck, front = 3.5, d / 2 - WALL - 4.0
    b.floor(deck, "metal_grey", rect=(-w / 2 + WALL, front, w / 2 - WALL, d / 2 - WALL))
    x0, x1 = w / 2 - WALL - 1.2, w / 2 - WALL
    b.flight(x0, x1, front - 20 * 0.3, 1, 0.0, "metal_dark", rise=deck)
    b.rail(-w / 2 + WALL, front, x0, front + 0.08, deck, "metal_grey", height=1.0)
    b.gable_roof(eaves, 1.2, "corrugated_rust", CLAD, overhang=0.3)
    return b


def hangar():
    """A 20 x 18 m hangar, 8 m to the eaves, wide open at the front, a door at the back, and a
    gallery along each side wall 4 m up with a steel stair to it and windows to shoot from."""
    w, d, eaves, deck = 20.0, 18.0, 8.0, 4.0
    b = Building(w, d)
    side = spread(17.5, 3, make=lambda x: window(x, 1.6, 1.0, deck + 1.0))
    b.storey(0.0, [[door(0.0, 10.0, 6.0)], side, [door(3.0)], side], CLAD, height=eaves, plinth=PLINTH,
             trim="hazard_stripes")
    b.detail("ground_concrete", (-w / 2 + WALL, -d / 2 + WALL, 0.0), (w / 2 - WALL, d / 2 - WALL, 0.03))
    steps = round(deck / (STOREY / 17))
    y0 = -d / 2 + WALL + 1.2
    top = y0 + steps * 0.3
    for sign in (-1, 1):
        inner, outer = sign * (w / 2 - WALL - 2.0), sign * (w / 2 - WALL)
        lo, hi = min(inner, outer), max(inner, outer)
        b.floor(deck, "metal_grey", rect=(lo, top, hi, d / 2 - WALL))
        fx0, fx1 = (hi - 1.2, hi) if sign > 0 else (lo, lo + 1.2)
        b.flight(fx0, fx1, y0, 1, 0.0, "metal_dark", rise=deck)
        edge = lo if sign > 0 else hi - 0.08
        b.rail(edge, top, edge + 0.08, d / 2 - WALL, deck, "metal_grey", height=1.0)
    b.gable_roof(eaves, 1.5, CLAD, CLAD, overhang=0.3)
    return b


def storehouse():
    """A 16 x 12 m store in rusted sheet, 6 m to the eaves: one roller door and a door in front,
    a door at the back, high windows."""
    w, d, eaves = 16.0, 12.0, 6.0
    b = Building(w, d)
    b.storey(0.0, [[door(-3.0, 4.0, 4.0), door(5.0)], high_windows(11.5, 2, 3.8), [door(4.0)],
                   high_windows(11.5, 2, 3.8)], "corrugated_rust", height=eaves, plinth=PLINTH, trim="hazard_stripes")
    b.detail("ground_concrete", (-w / 2 + WALL, -d / 2 + WALL, 0.0), (w / 2 - WALL, d / 2 - WALL, 0.03))
    b.gable_roof(eaves, 1.0, "corrugated_rust", "corrugated_rust", overhang=0.3)
    return b


def office():
    """The depot's office block, 12 x 8 m, two storeys of glazed rooms: a concrete stair up the
    left wall to the upper floor and another up the right wall to the flat roof behind its
    parapet; doors front and back."""
    w, d = 12.0, 8.0
    b = Building(w, d)
    look = dict(glass="glass")
    i0, i1 = w / 2 - WALL - 1.2, w / 2 - WALL
    y0 = -d / 2 + WALL + 1.2
    b.storey(0.0, [[window(-4.0, 1.4), door(-1.0), window(2.5, 1.4)], [], [door(-3.0), window(2.0, 1.4)],
                   spread(7.5, 2, make=lambda x: window(x, 1.4))], "concrete_wall", leaf="metal_dark", **look)
    b.detail("ground_concrete", (-w / 2 + WALL, -d / 2 + WALL, 0.0), (w / 2 - WALL, d / 2 - WALL, 0.04))
    b.stair_well(i0, i1, y0, 1, 0.0, "concrete_wall", "ground_concrete", "metal_grey")
    b.storey(STOREY, [spread(12, 3, make=lambda x: window(x, 1.4)), spread(7.5, 2, make=lambda x: window(x, 1.4)),
                      spread(12, 3, make=lambda x: window(x, 1.4)), []], "concrete_wall", height=2.8, **look)
    j0, j1 = -w / 2 + WALL, -w / 2 + WALL + 1.2
    b.stair_well(j0, j1, -d / 2 + WALL + 1.2 + FLIGHT, -1, STOREY, "concrete_wall", "ground_concrete",
                 "metal_grey", rect=(-w / 2, -d / 2, w / 2, d / 2))
    b.parapet(6.0, "concrete_wall", cap="metal_grey")
    b.detail("metal_grey", (1.5, 1.0, 6.0), (3.0, 2.5, 6.8))  # the roof's air unit
    return b


def control_tower():
    """A three-storey control tower, 6 x 7 m, its control room on top glazed all round, reached by
    a steel stair that zigzags up its left side to a door on each floor."""
    w, d = 6.0, 7.0
    b = Building(w, d)
    look = dict(glass="glass")
    b.storey(0.0, [[door(0.0), window(1.9, 1.0)], [], [window(0.0, 1.4)], [window(0.0, 1.4)]],
             "concrete_wall", leaf="metal_dark", **look)
    b.storey(STOREY, [[window(-1.2, 1.4), window(1.2, 1.4)], [door(2.4)], [window(0.0, 1.4)], [window(0.0, 1.4)]],
             "concrete_wall", **look)
    glazed = lambda length: spread(length, 2, make=lambda x: window(x, 1.8, 1.2))  # noqa: E731
    b.storey(2 * STOREY, [glazed(6), [door(-2.4), window(0.6, 1.6, 1.2)], glazed(6), glazed(6.5)], "concrete_wall",
             height=2.8, **look)
    b.detail("ground_concrete", (-w / 2 + WALL, -d / 2 + WALL, 0.0), (w / 2 - WALL, d / 2 - WALL, 0.04))
    for z in (STOREY, 2 * STOREY):
        b.floor(z, "ground_concrete")
    b.floor(2 * STOREY + 3.0, "concrete_wall", rect=(-w / 2 - 0.3, -d / 2 - 0.3, w / 2 + 0.3, d / 2 + 0.3), thickness=0.2)
    # The stair outside the left wall: a flight to a landing by the first floor's door, back the
    # other way in the outer lane to the landing by the control room's door. The lower landing
    # reaches a flight's width past the back wall, where the walker turns from one lane to the other.
    a0, a1, b0, b1 = w / 2, w / 2 + 1.5, w / 2 + 1.5, w / 2 + 3.0
    bottom, turn = -d / 2, d / 2 + 1.5
    b.flight(a0, a1, bottom, 1, 0.0, "metal_dark", cheeks=())
    b.solid("metal_grey", (a0, bottom + FLIGHT, STOREY - 0.15), (b1, turn, STOREY))
    b.flight(b0, b1, d / 2, -1, STOREY, "metal_dark", cheeks=(b1,))
    b.solid("metal_grey", (a0, -d / 2, 2 * STOREY - 0.15), (b1, d / 2 - FLIGHT, 2 * STOREY))
    b.rail(b1 - 0.06, bottom + FLIGHT, b1, turn, STOREY, "metal_grey")
    b.rail(a0, turn - 0.06, b1, turn, STOREY, "metal_grey")
    b.rail(b1 - 0.06, -d / 2, b1, d / 2 - FLIGHT, 2 * STOREY, "metal_grey")
    for y in (turn - 0.1, -d / 2):  # the posts under the landings' outer corners
        b.detail("metal_grey", (b1 - 0.1, y, 0.0), (b1, y + 0.1, 2 * STOREY - 0.15))
    b.detail("metal_dark", (-0.1, -0.1, 9.0), (0.1, 0.1, 11.5))  # the mast
    return b


def guard_booth():
    """The gate's guard booth: a 3 x 3 m room with a door and a window on every side."""
    w, d = 3.0, 3.0
    b = Building(w, d)
    b.storey(0.0, [[door(-0.5, 1.2)], [window(0.0, 1.2)], [window(0.0, 1.4)], [window(0.0, 1.2)]], "concrete_wall",
             height=2.7, trim="hazard_stripes", glass="glass")
    b.detail("ground_concrete", (-w / 2 + WALL, -d / 2 + WALL, 0.0), (w / 2 - WALL, d / 2 - WALL, 0.04))
    b.floor(3.0, "metal_grey", rect=(-w / 2 - 0.3, -d / 2 - 0.3, w / 2 + 0.3, d / 2 + 0.3), thickness=0.3)
    return b


def container_open():
    """A 6 m shipping container standing open at one end, walked into: thin rusty walls, a floor
    and a roof a man can stand on, its doors swung back."""
    w, d, h, t = 2.5, 6.0, 2.6, 0.08
    b = Building(w, d)
    b.solid("corrugated_rust", (-w / 2, -d / 2, 0.0), (w / 2, d / 2, 0.12))
    for x0, x1 in ((-w / 2, -w / 2 + t), (w / 2 - t, w / 2)):
        b.solid("corrugated_rust", (x0, -d / 2, 0.12), (x1, d / 2, h - t))
    b.solid("corrugated_rust", (-w / 2 + t, d / 2 - t, 0.12), (w / 2 - t, d / 2, h - t))
    b.solid("corrugated_rust", (-w / 2, -d / 2, h - t), (w / 2, d / 2, h))
    for side in (-1, 1):
        x = side * (w / 2 + 0.03)
        b.detail("metal_rust", (min(x, x + side * 0.05), -d / 2 - w / 2, 0.15), (max(x, x + side * 0.05), -d / 2, h - 0.15))
    return b


def container_stair():
    """A steel stair up the side of a stack of containers to its top, 2.6 m up."""
    b = Building(1.2, 4.4)
    b.flight(-0.6, 0.6, -2.2, 1, 0.0, "metal_dark", rise=2.6, cheeks=(0.6,))
    return b


def canopy():
    """A 16 x 10 m truck canopy: a corrugated roof on eight steel columns, 4.5 m up."""
    w, d, h = 16.0, 10.0, 4.5
    b = Building(w, d)
    for x in (-7.7, -2.6, 2.6, 7.7):
        for y in (-4.7, 4.7):
            b.solid("metal_grey", (x - 0.15, y - 0.15, 0.0), (x + 0.15, y + 0.15, h))
    for y in (-4.9, 4.5):
        b.solid("metal_dark", (-w / 2, y, h - 0.35), (w / 2, y + 0.4, h))
    b.solid("corrugated_metal", (-w / 2 - 0.3, -d / 2 - 0.3, h), (w / 2 + 0.3, d / 2 + 0.3, h + 0.12))
    return b


DOCK = (-43.0, 24.2, -29.0, 28.0)  # the loading dock along the warehouse's north side, 1.2 m up


def depot_ground():
    """The depot's ground: an asphalt yard with painted lines along its roads, concrete aprons
    before the buildings, the loading dock with a ramp and steps, and the concrete wall round it
    with the closed gate."""
    b = Building(100.0, 100.0)
    whole = (-50, -50, 50, 50)
    roads = [(-5, -50, 5, -18), (-20, -18, 20, 18), (-25, -4, -20, 4), (20, -4, 22, 4)]
    aprons = [(-48, -2, -29, 24.2), (-45, 34, -15, 46), (22, -30, 48, 0), (20, 26, 48, 48), (-8, 34, 8, 46)]
    for r in roads:
        box_on_map(b, "ground_asphalt_lines", r, -0.3, 0.0, collide=False)
    for r in aprons:
        box_on_map(b, "ground_concrete", r, -0.3, 0.0, collide=False)
    for r in rect_minus(whole, roads + aprons):
        box_on_map(b, "ground_asphalt", r, -0.3, 0.0, collide=False)
    x0, y0, x1, y1 = on_map(*whole)
    b.blocker((x0, y0, -1.0), (x1, y1, 0.0))
    # The loading dock: a concrete platform with a kerbed ramp for trolleys at its east end and
    # steps between wing walls at its west end, both coming down to the north.
    box_on_map(b, "concrete_wall", DOCK, 0.0, 1.2)
    rx0, ry0, rx1, ry1 = on_map(-32.5, DOCK[3], -29.5, DOCK[3] + 6.0)
    b.ramp(rx0, rx1, ry0, 1, 0.0, 1.2, 6.0, "ground_concrete", kerb="concrete_wall")
    sx0, sy0, sx1, sy1 = on_map(-42.0, DOCK[3], -40.0, DOCK[3] + 7 * 0.3)
    b.flight(sx0, sx1, sy0, 1, 0.0, "concrete_wall", rise=1.2, solid_below=True)
    for x in (-42.2, -40.0):  # the steps' wing walls, standing a little over the dock
        box_on_map(b, "concrete_wall", (x, DOCK[3], x + 0.2, DOCK[3] + 7 * 0.3), 0.0, 2.0)
    for x in (-38.0, -35.0):
        box_on_map(b, "hazard_stripes", (x - 0.15, DOCK[3] - 0.35, x + 0.15, DOCK[3] - 0.05), 1.2, 2.2)  # bollards
    # The wall round the depot, 3.5 m, and the closed gate in the south.
    for r in [(-50, -50, -6, -49.4), (6, -50, 50, -49.4), (-50, 49.4, 50, 50), (-50, -49.4, -49.4, 49.4),
              (49.4, -49.4, 50, 49.4)]:
        box_on_map(b, "concrete_wall", r, 0.0, 3.5)
    box_on_map(b, "metal_grey", (-6, -49.8, 6, -49.6), 0.0, 3.0)
    for x in (-6.6, 6):
        box_on_map(b, "hazard_stripes", (x, -50.2, x + 0.6, -49.2), 0.0, 4.0)
    return b


MODELS_MADE = {
    "warehouse": warehouse, "hangar": hangar, "storehouse": storehouse, "office": office,
    "control_tower": control_tower, "guard_booth": guard_booth, "container_open": container_open,
    "container_stair": container_stair, "canopy": canopy, "depot_ground": depot_ground,
}


def main():
    for name, make in MODELS_MADE.items():
        blend.reset()
        print(f"model {name}: {make().finish(name)} triangles")


if __name__ == "__main__":
    main()
