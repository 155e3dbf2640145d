"""Buildings a player walks through, assembled from parts of the sizes LEVELS.md gives: walls
with door and window openings, floor slabs with stair wells, stairs, flat roofs behind parapets
and tiled gable roofs. Every part is a closed solid, so walls have inside faces; the parts a
player or a bullet meets also become `col_` boxes, which the game turns into the building's
colliders (doors and windows stay open, stairs are ramps).

Frames follow solids.py: Blender axes, Z up, the building stands on its origin with its front
to -Y. A wall frame (from `Building.wall_frames`) runs X along the wall from its middle, Y from
the wall's outer face inwards, Z up.
"""

import math

from mathutils import Matrix

import blend
import solids
from asset_paths import MODELS
from solids import at

WALL = 0.25          # wall thickness
STOREY = 3.0
SLAB = 0.2           # floors and roofs
DOOR_W, DOOR_H = 1.2, 2.2
WINDOW_W, WINDOW_H, SILL = 1.0, 1.2, 1.0
STEPS = 17           # a storey's flight: 17 risers of 0.176 m over 0.3 m treads, about 30 degrees
GOING = 0.3
FLIGHT = STEPS * GOING
PARAPET = 1.0        # a roof's low wall: cover for a kneeling man, the legs of a standing one


def door(x, width=DOOR_W, height=DOOR_H):
    return {"x": x, "w": width, "bottom": 0.0, "top": height, "kind": "door"}


def window(x, width=WINDOW_W, height=WINDOW_H, sill=SILL):
    return {"x": x, "w": width, "bottom": sill, "top": sill + height, "kind": "window"}


def gap(x, width):
    """An opening the whole height of a wall: where an outside stair comes onto a roof."""
    return {"x": x, "w": width, "bottom": 0.0, "top": 1e3, "kind": "gap"}


def spread(length, count, skip=(), make=window):
    """`count` openings spread evenly along a wall of `length`, but for the places in `skip`."""
    return [make(-length / 2 + length * (i + 0.5) / count) for i in range(count) if i not in skip]


def rect_minus(rect, holes):
    """The rectangle (x0, y0, x1, y1) less the holes, as rectangles: strips across each hole's
    rows and the runs between holes along them."""
    x0, y0, x1, y1 = rect
    cuts_y = sorted({y0, y1, *[c for h in holes for c in (h[1], h[3]) if y0 < c < y1]})
    out = []
    for lo, hi in zip(cuts_y, cuts_y[1:]):
        row = sorted((h[0], h[2]) for h in holes if h[1] <= lo and h[3] >= hi)
        x = x0
        for a, b in row:
            if a > x:
                out.append((x, lo, a, hi))
            x = max(x, b)
        if x < x1:
            out.append((x, lo, x1, hi))
    return out


def on_map(x0, z0, x1, z1):
    """A rectangle given in the game's map axes (x east, z north) in Blender's: the game turns
    a model half round (its x and z are Blender's -x and -y)."""
    return (-x1, -z1, -x0, -z0)


def box_on_map(b, mat, rect, y0, y1, collide=True):
    x0, y0b, x1, y1b = on_map(*rect)
    (b.solid if collide else b.detail)(mat, (x0, y0b, y0), (x1, y1b, y1))


class Building:
    """One building being assembled: the drawn solids in one Part and the boxes it collides
    with."""

    def __init__(self, width, depth):
        self.width, self.depth = width, depth
        self.part = solids.Part()
        self.boxes = []  # (lo, hi, placement)

    # -- solids

    def solid(self, mat, lo, hi, matrix=Matrix(), local_uv=False):
        """A box that is drawn and collided with."""
        self.part.box(mat, lo, hi, matrix, local_uv=local_uv)
        self.boxes.append((lo, hi, matrix))

    def detail(self, mat, lo, hi, matrix=Matrix(), local_uv=False):
        """A box that is only drawn: trims, sills, shutters, things too small to stop anyone."""
        self.part.box(mat, lo, hi, matrix, local_uv=local_uv)

    def blocker(self, lo, hi, matrix=Matrix()):
        """A box that is only collided with (the solid under an outside stair)."""
        self.boxes.append((lo, hi, matrix))

    def wall_frames(self, inset=0.0):
        """Front, left (+X), back and right walls, each with its frame and length. Front and back
        run the whole width; the side walls fit between them, so no two outer faces overlap."""
        w, d = self.width / 2 - inset, self.depth / 2 - inset
        side = 2 * d - 2 * WALL
        return [(at(0, -d, 0), 2 * w), (at(w, 0, 0, rz=90), side), (at(0, d, 0, rz=180), 2 * w),
                (at(-w, 0, 0, rz=270), side)]

    # -- parts

    def wall(self, frame, length, z0, height, openings, mat, thickness=WALL, trim=None, shutters=None, cap=None,
             leaf=None, glass=None, plinth=None):
        """A wall from `z0` up `height`, with openings (`door`, `window`): piers between them,
        the wall under each sill and over each lintel. `trim` frames windows and doors on the
        outside; `shutters` hang folded back beside the windows; `cap` copes the piers' tops;
        `leaf` is the door itself, swung open flat against the wall inside; `glass` panes the
        windows (drawn only: a shot goes through); `plinth` (height, material) builds the wall's
        foot of another material, a concrete base under corrugated metal."""
        if plinth:
            foot, foot_mat = plinth
            below = [dict(o, top=min(o["top"], foot + 1)) for o in openings if o["bottom"] < foot]
            above = [dict(o, bottom=max(o["bottom"] - foot, 0.0), top=o["top"] - foot) for o in openings if o["top"] > foot]
            self.wall(frame, length, z0, foot, below, foot_mat, thickness)
            self.wall(frame, length, z0 + foot, height - foot, above, mat, thickness, trim, shutters, cap, leaf, glass)
            return
        openings = sorted(openings, key=lambda o: o["x"])
        x = -length / 2
        for o in openings + [{"x": length / 2 + 1, "w": 2, "bottom": 0, "top": height, "kind": "end"}]:
            left, right = o["x"] - o["w"] / 2, o["x"] + o["w"] / 2
            if left > x + 1e-4:
                end = min(left, length / 2)
                self.solid(mat, (x, 0, z0), (end, thickness, z0 + height - (0.06 if cap else 0)), frame)
                if cap:
                    self.detail(cap, (x, -0.04, z0 + height - 0.06), (end, thickness, z0 + height), frame)
            if o["kind"] == "end":
                break
            if o["bottom"] > 0:
                self.solid(mat, (left, 0, z0), (right, thickness, z0 + o["bottom"]), frame)
            if o["top"] < height:
                self.solid(mat, (left, 0, z0 + o["top"]), (right, thickness, z0 + height), frame)
            if trim:
                self.detail(trim, (left - 0.1, -0.06, z0 + o["top"]), (right + 0.1, 0.0, z0 + o["top"] + 0.14), frame)
                if o["kind"] == "window":
                    self.detail(trim, (left - 0.08, -0.1, z0 + o["bottom"] - 0.08), (right + 0.08, 0.0, z0 + o["bottom"]), frame)
            if leaf and o["kind"] == "door" and left - o["w"] > -length / 2:
                self.detail(leaf, (left - o["w"] + 0.05, thickness, z0), (left, thickness + 0.05, z0 + o["top"] - 0.03), frame)
            if glass and o["kind"] == "window":
                self.detail(glass, (left, thickness / 2 - 0.01, z0 + o["bottom"]), (right, thickness / 2 + 0.01, z0 + o["top"]), frame)
            if shutters and o["kind"] == "window":
                for side in (-1, 1):
                    inner = o["x"] + side * (o["w"] / 2 + 0.03)
                    outer = inner + side * o["w"] / 2
                    self.detail(shutters, (min(inner, outer), -0.07, z0 + o["bottom"]),
                                (max(inner, outer), -0.02, z0 + o["top"]), frame)
            x = right

    def storey(self, z0, openings_per_wall, mat, height=STOREY, **look):
        """The four outer walls of one storey; `openings_per_wall` lists front, left, back, right;
        `look` takes `wall`'s trim, shutters, leaf, glass and plinth."""
        for (frame, length), openings in zip(self.wall_frames(), openings_per_wall):
            self.wall(frame, length, z0, height, openings, mat, **look)

    def inner(self):
        """The floor area inside the outer walls: (x0, y0, x1, y1)."""
        return (-self.width / 2 + WALL, -self.depth / 2 + WALL, self.width / 2 - WALL, self.depth / 2 - WALL)

    def floor(self, top, mat, holes=(), rect=None, thickness=SLAB):
        """A floor slab with its top at `top` (its underside is the ceiling below), less the
        stair wells in `holes`."""
        for x0, y0, x1, y1 in rect_minus(rect or self.inner(), list(holes)):
            self.solid(mat, (x0, y0, top - thickness), (x1, y1, top))

    def flight(self, x0, x1, y_start, direction, base, mat, rise=STOREY, solid_below=False, cheeks=()):
        """Stairs between x0 and x1, climbing `rise` from `base` over FLIGHT metres from
        `y_start` towards +Y (direction 1) or -Y (-1). Drawn as steps; collided with as a ramp,
        so feet and the navigation mesh glide up them. `solid_below` fills the space under them
        to the ground (an outside stair of stone); `cheeks` (x0, x1 or both) wall an open side
        with a low wall along the steps, so nobody walks off it or into the ground beside it."""
        steps = round(rise / (STOREY / STEPS))
        run, riser = steps * GOING, rise / steps
        outline = [(0.0, 0.0)]
        for i in range(steps):
            outline += [(i * GOING, (i + 1) * riser), ((i + 1) * GOING, (i + 1) * riser)]
        slope = math.atan2(rise, run)
        # The underside runs parallel to the ramp the feet glide on, a little below it, so the
        # drawn stair holds the ramp everywhere.
        drop = SLAB / math.cos(slope) + 0.02
        outline += [(run, 0.0)] if solid_below else [(run, rise - drop), (drop * run / rise, 0.0)]
        # The prism's outline lies in X (run) and Z; turn it so the run goes along +-Y.
        width = x1 - x0
        turn = at(x0 + width / 2, y_start, base, rz=90 if direction > 0 else -90)
        self.part.prism(mat, outline, width, turn)
        length = math.hypot(rise, run)
        ramp = turn @ at(0, 0, 0, ry=-math.degrees(slope))
        self.blocker((0.0, -width / 2, -SLAB), (length, width / 2, 0.0), ramp)
        if solid_below:
            self.blocker((run / 2, -width / 2, 0.0), (run, width / 2, rise / 2), turn)
        for edge in cheeks:
            # Across the flight, its local Y runs from x1 to x0 climbing +Y, from x0 to x1 climbing -Y.
            y = (x0 + width / 2 - edge) if direction > 0 else (edge - x0 - width / 2)
            inward = -0.2 if y > 0 else 0.2
            self.solid(mat, (0.0, min(y, y + inward), 0.0), (length, max(y, y + inward), 1.0), ramp)

    def stair_well(self, x0, x1, y_start, direction, base, stair_mat, floor_mat, rail_mat, rect=None):
        """A flight along a side wall from `base` up to the floor a storey above, that floor with
        the flight's well cut out of it (over `rect`, default the inside), and low walls along the
        well's room side and across its foot, so nobody walks off the floor into it."""
        self.flight(x0, x1, y_start, direction, base, stair_mat)
        y_end = y_start + direction * FLIGHT
        well = (x0, min(y_start, y_end), x1, max(y_start, y_end))
        top = base + STOREY
        self.floor(top, floor_mat, holes=[well], rect=rect)
        against_right = x1 > 0  # a well stands against the side wall nearer to it
        side = (x0 - 0.1, x0) if against_right else (x1, x1 + 0.1)
        self.rail(side[0], well[1], side[1], well[3], top, rail_mat)
        across = (min(x0, side[0]), max(x1, side[1]))
        foot = (y_start - 0.1, y_start) if direction > 0 else (y_start, y_start + 0.1)
        self.rail(across[0], foot[0], across[1], foot[1], top, rail_mat)

    def ramp(self, x0, x1, y_start, direction, base, rise, run, mat, kerb=None):
        """A sloping road between x0 and x1, climbing `rise` from `base` over `run` metres from
        `y_start` towards +-Y, solid to the ground; `kerb` walls its sides with low walls."""
        width = x1 - x0
        turn = at(x0 + width / 2, y_start, base, rz=90 if direction > 0 else -90)
        self.part.prism(mat, [(0.0, 0.0), (run, rise), (run, 0.0)], width, turn)
        slope = math.atan2(rise, run)
        tilt = turn @ at(0, 0, 0, ry=-math.degrees(slope))
        length = math.hypot(rise, run)
        self.blocker((0.0, -width / 2, -1.0), (length, width / 2, 0.0), tilt)
        if kerb:
            for side in (-1, 1):
                y = side * (width / 2 - 0.15)
                self.solid(kerb, (0.0, y - 0.15, 0.0), (length, y + 0.15, 0.8), tilt)

    def parapet(self, top, mat, height=PARAPET, cap="stone_blocks", gaps=((), (), (), ())):
        """The low wall round a flat roof whose top is at `top`, with a coping; `gaps` lists,
        per wall (front, left, back, right), where an outside stair comes up onto the roof."""
        for (frame, length), openings in zip(self.wall_frames(), gaps):
            self.wall(frame, length, top, height, list(openings), mat, cap=cap)

    def rail(self, x0, y0, x1, y1, z, mat, height=PARAPET):
        """A low wall along a stair well's side, so nobody walks off the floor into it."""
        self.solid(mat, (x0, y0, z), (x1, y1, z + height))

    def gable_roof(self, eaves, rise, roof_mat, gable_mat, overhang=0.4, slab=0.15):
        """Two tiled slopes meeting in a ridge along Y over walls `eaves` high, the wall
        triangles closing the ends, and a flat ceiling at the eaves so a room below is closed.
        Returns the ridge height."""
        w, d = self.width, self.depth
        half = w / 2 + overhang
        angle = math.atan2(rise, w / 2)
        slope = half / math.cos(angle)
        for side in (-1, 1):
            # Built flat with X along the ridge and Y down the slope, so tile rows follow the ridge.
            tilt = at(0, 0, eaves + rise + slab, rz=90 * side) @ at(rx=-math.degrees(angle))
            self.solid(roof_mat, (-d / 2 - overhang, 0.0, -slab), (d / 2 + overhang, slope, 0.0), tilt, local_uv=True)
        for y in (-d / 2 + 0.01, d / 2 - WALL):
            self.part.prism(gable_mat, [(w / 2, eaves), (0.0, eaves + rise), (-w / 2, eaves)], WALL - 0.01,
                            at(0, y + (WALL - 0.01) / 2, 0))
        self.floor(eaves, "wood_planks", thickness=0.12)
        return eaves + rise + slab

    # -- output

    def finish(self, name, folder=MODELS):
        """The model: the drawn body and a `col_` node per box, written to `folder`. Returns the
        drawn triangles."""
        body = self.part.to_object(name)
        blend.bake_ambient_occlusion([body])
        for i, (lo, hi, placement) in enumerate(self.boxes):
            node = solids.collision_box(f"{i:03d}", lo, hi, body)
            node.matrix_basis = placement
        return blend.export_glb(folder / f"{name}.glb")
