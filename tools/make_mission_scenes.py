#!/usr/bin/env python3
"""Writes the mission scenes scenes/Mode1.json and scenes/Mode2.json, the result scene
scenes/level_end.json, and the mission versions of the framework's player and soldier templates
(scenes/templates/mission_player.json and mission_soldier.json).

Everything is computed from the tables below, so the twenty levels stay consistent: run it again
after changing a table or a framework template. The output is deterministic (no randomness, sorted
keys where order does not matter).

    python3 tools/make_mission_scenes.py            # writes the files
    python3 tools/make_mission_scenes.py --check    # fails if a written file is out of date

The end-to-end scripts tests/e2e/mission_*.script walk up to the soldiers of level 1 of mode 1 and
level 2 of mode 2 by their positions: move them along when those levels change. The objective
scripts tests/e2e/objective_*.script name the objective objects of their levels by path.

Each level has one objective (OBJECTIVES) and may carry moving scenery: soldiers on looping
routes, walking villagers and vehicles on patrol routes. Only one level of a scene plants bombs,
since the bomb cinematic's camera and the squad it releases are fields of the one player.
"""

import argparse
import copy
import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SCENES = ROOT / "scenes"
TEMPLATES = SCENES / "templates"

LEVELS_PER_MODE = 10
MAX_WAVES = 10
MAP_HALF = 50  # the map is 100 x 100 metres

# The framework's components and the mission's versions of them, which add the kill and head-shot
# accounting, the result fade and the health bar.
MISSION_TYPES = {
    "EnemyHealth": "EnemyDamage",
    "BodyPart": "MissionBodyPart",
    "ScreenFader": "MissionFader",
    "HealthReadout": "MissionHealthReadout",
    "WeaponList": "mission_weapon_list",
    "Weapon": "mission_weapon",
}

# ---- maps -------------------------------------------------------------------------------------

# (name, x, z, width, depth, height, colour)
MAPS = {
    1: {
        "name": "Village",
        "footsteps": "footstep_dirt",
        "floor": [0.34, 0.42, 0.26],
        "wall": [0.52, 0.47, 0.38],
        "floor_material": "ground_grass",
        "wall_material": "stone_blocks",
        "edge_props": ["tree_olive", "tree_pine", "rock_large", "tree_olive", "rock_small", "tree_pine"],
        "buildings": [
            ("House1", -28, 22, 10, 8, 5, [0.72, 0.62, 0.48]),
            ("House2", -8, 32, 8, 8, 4, [0.66, 0.55, 0.42]),
            ("House3", 18, 26, 12, 9, 6, [0.75, 0.66, 0.52]),
            ("Barn", 30, -6, 10, 14, 7, [0.55, 0.25, 0.18]),
            ("Church", -30, -20, 9, 14, 9, [0.8, 0.78, 0.72]),
            ("Shed", 4, -30, 6, 5, 3, [0.5, 0.42, 0.32]),
            ("House4", 32, -34, 8, 10, 5, [0.7, 0.6, 0.45]),
            ("Well", 0, 6, 2, 2, 1, [0.45, 0.45, 0.45]),
        ],
        "cover": [
            ("Crate", 1.2, 1.2, 1.2, [0.55, 0.4, 0.22]),
            ("Sandbags", 3.0, 1.0, 0.9, [0.6, 0.55, 0.4]),
        ],
        "briefs": [
            "A patrol has taken the village square",
            "Enemy scouts are hiding between the houses",
            "The barn is used as an enemy depot",
            "Snipers watch the road from the church",
            "Enemy troops are digging in around the well",
            "A strike team is moving through the orchards",
            "The enemy holds every house on the east side",
            "Reinforcements are pouring into the village",
            "An elite squad guards the enemy commander",
            "The enemy throws everything at the village",
        ],
    },
    2: {
        "name": "Depot",
        "footsteps": "footstep_concrete",
        "floor": [0.42, 0.42, 0.4],
        "wall": [0.35, 0.36, 0.38],
        "floor_material": "ground_concrete",
        "wall_material": "concrete_wall",
        "edge_props": ["fuel_drum", "crate", "fence_wire", "crate"],
        "buildings": [
            ("Warehouse1", -26, 26, 16, 10, 8, [0.48, 0.5, 0.55]),
            ("Warehouse2", 24, 28, 14, 12, 8, [0.52, 0.48, 0.44]),
            ("Hangar", 28, -22, 16, 16, 10, [0.4, 0.44, 0.4]),
            ("Office", -28, -28, 10, 8, 6, [0.7, 0.7, 0.66]),
            ("Container1", -4, 18, 6, 2.5, 2.6, [0.65, 0.2, 0.15]),
            ("Container2", 8, -8, 2.5, 6, 2.6, [0.15, 0.35, 0.6]),
            ("Container3", -14, -4, 6, 2.5, 2.6, [0.2, 0.5, 0.3]),
            ("Tower", 0, -34, 4, 4, 12, [0.55, 0.55, 0.5]),
        ],
        "cover": [
            ("Barrels", 1.0, 1.2, 1.0, [0.3, 0.4, 0.55]),
            ("Barrier", 3.0, 1.1, 0.6, [0.75, 0.72, 0.6]),
        ],
        "briefs": [
            "Guards patrol the depot gate",
            "Enemy mechanics are armed around the containers",
            "A squad holds the loading yard",
            "The hangar hides an enemy platoon",
            "Enemy snipers watch from the tower",
            "A convoy escort has stopped in the depot",
            "The office block is full of enemy officers",
            "Enemy reinforcements land at the depot",
            "Special forces guard the fuel stores",
            "The enemy makes its last stand in the depot",
        ],
    },
}


# ---- objectives -------------------------------------------------------------------------------

# The objective of every level, and its moving scenery: "runners" (soldiers on looping routes),
# "walkers" (villagers walking a loop) and "patrols" (vehicles on a route until the mission is won).
#   soldiers  kill every soldier
#   drums     blow up the fuel drums; the third to go switches on fuel tanks to blow up as well
#   bombs     plant bombs at two spots; the enemy tanks go off, then a squad comes out
#   defuse    kill every soldier, then stand in the bomb's zone until the bar fills
#   hostage   kill every soldier, then reach the hostage
#   rescue    reach the wounded pilot, who walks a small loop
#   breach    kill every soldier before one runs into the supply tent (the mission is lost if he does)
#   ride      an intro ride on a tank hands over to the fight; a squad turns up as it ends
OBJECTIVES = {
    1: [("soldiers", ()), ("drums", ("patrols",)), ("hostage", ("walkers",)), ("breach", ()), ("bombs", ()),
        ("defuse", ("runners",)), ("rescue", ()), ("ride", ()), ("drums", ("runners",)),
        ("soldiers", ("runners", "patrols"))],
    2: [("ride", ()), ("soldiers", ()), ("drums", ("walkers",)), ("defuse", ()), ("hostage", ("runners",)),
        ("bombs", ()), ("breach", ()), ("rescue", ("walkers",)), ("soldiers", ("runners", "patrols")),
        ("drums", ("patrols",))],
}
SQUAD_SIZE = 3       # soldiers released after the bomb cinematic or at the end of the ride
DRUMS = 3            # fuel drums of a drums level; the third destroyed switches the fuel tanks on
FUEL_TANKS = 2
BOMB_TANKS = 2       # enemy tanks that the planted bombs set off
BREACH_RUNNERS = 3   # soldiers of the first wave running for the supply tent
LOOP_RUNNERS = 2     # soldiers of the first wave running a loop around their post
RUNNER_SPEED = 2.5
BREACH_SPEED = 1.5   # slow enough for the player to stop them
RIDE_SPEED = 6
EXPLOSION_LAYERS = [0, 11, 13]  # props, the player, soldiers


def objective(mode, level):
    return OBJECTIVES[mode][level - 1]


def open_objectives(goal):
    """The level's drum count. Killing the last soldier wins a level whose drum count is 0, so a
    level won by a zone or a character counts that objective as one drum still to go: only the
    zone (or character) can end it, and nothing shows the count."""
    if goal == "drums":
        return DRUMS + FUEL_TANKS
    return 1 if goal in ("defuse", "hostage", "rescue") else 0


def level_plan(mode, level):
    """Soldier count, score bonus, soldier toughness and wave sizes of one level.

    A squad (bombs, ride) is part of the level's soldiers but comes out of no wave, so the waves
    share the rest and their thresholds count the squad as still alive."""
    soldiers = 4 + 2 * level + 2 * (mode - 1)
    squad = SQUAD_SIZE if objective(mode, level)[0] in ("bombs", "ride") else 0
    in_waves = soldiers - squad
    waves = min(MAX_WAVES, 1 + (level + 1) // 2 + (mode - 1))
    base, extra = divmod(in_waves, waves)
    sizes = [base + (1 if w < extra else 0) for w in range(waves)]
    # Wave 0 comes at once; each later wave once half of the wave before it has fallen.
    thresholds = [soldiers]
    for w in range(1, waves):
        thresholds.append(soldiers - sum(sizes[:w]) + sizes[w - 1] // 2)
    return {
        "soldiers": soldiers,
        "squad": squad,
        "score": 100 + 50 * (level - 1) + 100 * (mode - 1),
        "hit_points": 100 + 10 * (level - 1) + 20 * (mode - 1),
        "enemy_damage": 6 + level + 2 * (mode - 1),
        "sizes": sizes,
        "thresholds": thresholds,
    }


def start_spot(level):
    """Start positions walk around the map's south side, facing north."""
    x = -36 + 8 * (level - 1)
    return [x, 0, -44], [0, 0, 0]


def inside_building(x, z, buildings, margin):
    for _, bx, bz, w, d, _, _ in buildings:
        if abs(x - bx) < w / 2 + margin and abs(z - bz) < d / 2 + margin:
            return True
    return False


# Levels whose soldiers the end-to-end scripts walk up to by position: they keep the first,
# tighter spacing from buildings. Elsewhere soldiers stand further off, so that no one waits
# right behind a wall where the autopilot (and a player coming from the start) cannot see him.
POSITIONS_PINNED = {(1, 1), (2, 2)}


def spawn_points(mode, level, start):
    """Open ground away from buildings and from the start spot, in a fixed order."""
    buildings = MAPS[mode]["buildings"]
    margin = 2 if (mode, level) in POSITIONS_PINNED else 5
    points = []
    for z in range(-30, 46, 6):
        for x in range(-44, 45, 6):
            if inside_building(x, z, buildings, margin):
                continue
            if (x - start[0]) ** 2 + (z - start[2]) ** 2 < 22 ** 2:
                continue
            points.append((x, z))
    return points


# ---- scene building helpers --------------------------------------------------------------------


def obj(name, components=(), children=(), **extra):
    o = {"name": name}
    o.update(extra)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def mesh(shape, colour):
    return {"type": "MeshRenderer", "mesh": shape, "color": colour}


def solid_box(name, position, size, colour, **extra):
    """A box you can see and bump into: the object's scale is its size."""
    return obj(name, [mesh("box", colour), {"type": "BoxCollider", "size": [1, 1, 1]}],
               position=position, scale=size, **extra)


def textured_box(name, position, size, material):
    """A solid box whose faces show a material of assets/materials."""
    return obj(name, [{"type": "MeshRenderer", "mesh": "box", "material": material, "color": [1, 1, 1, 1]},
                      {"type": "BoxCollider", "size": [1, 1, 1]}], position=position, scale=size)


# The model of assets/models drawn for each building and piece of cover, made to the size of its
# box (a turn of 90 degrees where the box lies across the model).
MODELS = {
    "House1": "house_flat", "House2": "house_gable", "House3": "house_tall", "Barn": "barn",
    "Church": "chapel", "Shed": "house_gable", "House4": "house_flat", "Well": "well",
    "Warehouse1": "warehouse", "Warehouse2": "warehouse", "Hangar": "hangar", "Office": "office",
    "Container1": "container", "Container2": "container", "Container3": "container", "Tower": "watch_tower",
    "Crate": "crate", "Sandbags": "sandbags", "Barrels": "fuel_drum", "Barrier": "barrier",
}
# Each model's size as made (width x, height y, depth z), for fitting it to its box.
MODEL_SIZES = {
    "house_flat": (10, 5, 8), "house_gable": (8, 4.65, 8), "house_tall": (12, 6, 9), "barn": (10, 7, 14),
    "chapel": (9, 9, 14), "well": (2.1, 2.2, 2.04), "warehouse": (16, 8, 10), "hangar": (16, 10, 16),
    "office": (10, 6, 8), "container": (2.54, 2.6, 6.05), "watch_tower": (4, 12, 4), "crate": (1.2, 1.2, 1.2),
    "sandbags": (3, 0.96, 0.86), "fuel_drum": (0.6, 0.92, 0.6), "barrier": (3, 1.01, 0.6),
}


def modelled_box(name, position, size, model):
    """A box to bump into, drawn as a model: the collider has the box's size, the model stands on
    its floor, stretched to fit it."""
    mw, mh, md = MODEL_SIZES[model]
    w, hgt, d = size
    turned = (w > d) != (mw > md) and abs(w - d) > 0.1
    if turned:
        mw, md = md, mw
    shape = {"name": "Model", "position": [0, -hgt / 2, 0],
             "scale": [round(w / mw, 3), round(hgt / mh, 3), round(d / md, 3)],
             "components": [{"type": "MeshRenderer", "model": model, "color": [1, 1, 1, 1]}]}
    if turned:
        shape["rotation"] = [0, 90, 0]
        shape["scale"] = [shape["scale"][2], shape["scale"][1], shape["scale"][0]]
    return obj(name, [{"type": "BoxCollider", "size": list(size)}], [shape], position=position)


def rect(anchor_min, anchor_max, offset_min, offset_max):
    return {"type": "UiRect", "anchor_min": [anchor_min[0], anchor_min[1], 0], "anchor_max": [anchor_max[0], anchor_max[1], 0],
            "offset_min": [offset_min[0], offset_min[1], 0], "offset_max": [offset_max[0], offset_max[1], 0]}


def at(anchor, offset_min, offset_max):
    return rect(anchor, anchor, offset_min, offset_max)


FULL = rect((0, 0), (1, 1), (0, 0), (0, 0))
WHITE = [1, 1, 1, 1]
PANEL = [0.06, 0.08, 0.1, 0.88]
ORANGE = [0.96, 0.56, 0.12, 1]
GREEN = [0.2, 0.62, 0.3, 1]
RED = [0.75, 0.2, 0.16, 1]
GREY = [0.3, 0.32, 0.35, 0.9]
BLUE = [0.2, 0.45, 0.75, 1]


def text(value, size=24, colour=WHITE, align="center"):
    return {"type": "Text", "text": value, "font_size": size, "color": colour, "align": align}


def image(colour, fill=None):
    c = {"type": "Image", "color": colour}
    if fill:
        c["fill"] = fill
    return c


# A button that stands in for a key on a touch screen; a desktop leaves it out.
TOUCH_ONLY = {"type": "TouchOnly"}
# A panel that keeps the keys and clicks that work it from the player (no jump, no shot).
HOLDS_GAME = {"type": "HoldsGame"}


def call(target, component, operation):
    return {"target": target, "component": component, "operation": operation}


def button(name, layout, label, calls, colour=ORANGE, size=26, touch_only=False, **extra):
    components = [layout, image(colour), text(label, size), {"type": "Button", "on_press": calls}]
    return obj(name, components + [TOUCH_ONLY] * touch_only, **extra)


def label(name, layout, value, size=24, colour=WHITE, align="center", **extra):
    return obj(name, [layout, text(value, size, colour, align)], **extra)


# ---- mission scene -----------------------------------------------------------------------------

HUD = "HUD"
SETUP = "MissionSetup"


def hud_call(operation):
    return call(HUD, "playUI", operation)


def build_map(mode):
    m = MAPS[mode]
    h = MAP_HALF
    floor, wall = m["floor_material"], m["wall_material"]
    children = [
        textured_box("Floor", [0, -0.5, 0], [2 * h, 1, 2 * h], floor),
        textured_box("WallNorth", [0, 2, h], [2 * h, 4, 1], wall),
        textured_box("WallSouth", [0, 2, -h], [2 * h, 4, 1], wall),
        textured_box("WallEast", [h, 2, 0], [1, 4, 2 * h], wall),
        textured_box("WallWest", [-h, 2, 0], [1, 4, 2 * h], wall),
    ]
    buildings = [modelled_box(n, [x, hgt / 2, z], [w, hgt, d], MODELS[n]) for n, x, z, w, d, hgt, _ in m["buildings"]]
    children.append(obj("Buildings", children=buildings))
    # Cover in front of every building's south face, the side the player comes from.
    cover = []
    for i, (_, x, z, w, d, _, _) in enumerate(m["buildings"]):
        kind, cw, ch, cd, _ = m["cover"][i % len(m["cover"])]
        cover.append(modelled_box(f"{kind}{i + 1}", [x + (i % 3 - 1) * w / 4, ch / 2, z - d / 2 - 3], [cw, ch, cd],
                                  MODELS[kind]))
    children.append(obj("Cover", children=cover))
    children.append(obj("Edges", children=edge_props(m["edge_props"])))
    return obj("Map", children=children)


# Trunks and props that stand in the way along the walls, outside the ground that levels use.
EDGE_FOOTPRINT = {"tree_olive": 0.5, "tree_pine": 0.6, "rock_large": 2.6, "rock_small": 0.9, "fuel_drum": 0.6,
                  "crate": 1.2, "fence_wire": 0.3}


def edge_props(kinds):
    props = []
    inset = MAP_HALF - 2.5
    for i, along in enumerate(range(-42, 43, 12)):
        for side, (x, z, turn) in enumerate(((along, inset, 0), (along + 6, -inset, 0), (inset, along + 3, 90),
                                            (-inset, along - 3, 90))):
            kind = kinds[(i * 4 + side) % len(kinds)]
            size = EDGE_FOOTPRINT[kind]
            props.append(obj(f"{kind}{len(props) + 1}", [{"type": "BoxCollider", "size": [size, 3, size]}],
                             [obj("Model", [{"type": "MeshRenderer", "model": kind, "color": [1, 1, 1, 1]}],
                                  position=[0, -1.5, 0], rotation=[0, (i * 47 + side * 90 + turn) % 360, 0])],
                             position=[x, 1.5, z]))
    return props


def brief_text(mode, level, plan, kind):
    """The instruction text: what the level asks, in the player's words."""
    n = plan["soldiers"]
    waves = len(plan["sizes"])
    more = f" Reinforcements come in {waves - 1} more wave{'s' if waves > 2 else ''}." if waves > 1 else ""
    kill = f"Kill all {n} soldiers.{more}"
    asks = {
        "soldiers": kill,
        "drums": f"Blow up the {DRUMS} fuel drums; the third to go uncovers {FUEL_TANKS} fuel tanks, blow them up too. "
                 + kill,
        "bombs": f"Plant bombs at both spots: stand in each until the bar fills. Kill all {n} soldiers, "
                 f"{plan['squad']} of them come out after the blast.{more}",
        "defuse": kill + " Defuse the bomb once the area is clear: stand in its zone until the bar fills.",
        "hostage": kill + " Then reach the hostage once the area is clear.",
        "rescue": f"Reach the wounded pilot on the north side. {n} soldiers stand in your way.",
        "breach": kill + " If one of them reaches the supply tent next to you, the mission is lost.",
        "ride": f"Ride in on the tank, then kill all {n} soldiers; {plan['squad']} of them turn up when the ride ends."
                + more,
    }
    return f"Level {level}: {MAPS[mode]['briefs'][level - 1]}. {asks[kind]}"


def build_level_layout(mode, level, plan, extra=()):
    """mode_level entry: the start spot, the waves objective and some cover near the start."""
    position, rotation = start_spot(level)
    kind, cw, ch, cd, _ = MAPS[mode]["cover"][level % 2]
    props = [modelled_box(f"{kind}{i + 1}", [position[0] + (i - 1) * 4, ch / 2, position[2] + 8 + (i % 2) * 3],
                          [cw, ch, cd], MODELS[kind]) for i in range(3)]
    goal = objective(mode, level)[0]
    objective_fields = {
        "type": "soldiers_waves",
        "fps": "Player",
        "fps_position": f"Levels/Level{level}/Start",
        "no_of_soldiers": plan["soldiers"],
        "i_score": plan["score"],
        "soldier_waves": [f"LevelContent/Level{level}Content/Wave{w}" for w in range(len(plan["sizes"]))],
        "next_wave": plan["thresholds"],
        "is_drum_destroyed": open_objectives(goal) > 0,
        "i_drum": open_objectives(goal),
        "str": brief_text(mode, level, plan, goal),
    }
    return obj(f"Level{level}", [objective_fields],
               [obj("Start", position=position, rotation=rotation), obj("Layout", children=props)] + list(extra))


def layout_props(mode, level):
    """Where the start spot's cover stands, so objectives keep clear of it."""
    position, _ = start_spot(level)
    return [(position[0] + (i - 1) * 4, position[2] + 8 + (i % 2) * 3) for i in range(3)]


def build_soldier(name, position, plan, facing, route=None, speed=0):
    soldier = {
        "name": name,
        "template": "templates/mission_soldier.json",
        "position": [position[0], 0, position[1]],
        "rotation": [0, facing, 0],
        "override": {
            ".": {"EnemyDamage": {"hit_points": plan["hit_points"]}, "EnemyBrain": {"damage": plan["enemy_damage"]}},
            "HealthBar": {"Slider": {"max_value": plan["hit_points"], "value": plan["hit_points"]}},
        },
    }
    if route:
        # The route decides where he goes; he still turns on the player and shoots.
        soldier["components"] = [{"type": "soldier_running", "path": route, "speed": speed}]
        soldier["override"]["."]["EnemyBrain"]["move_speed"] = 0
    return soldier


def place_soldiers(mode, level, plan):
    """Positions of every wave's soldiers, then of the squad, on the level's spawn points."""
    start, _ = start_spot(level)
    points = spawn_points(mode, level, start)
    # Walk the points with a large stride so a wave spreads over the map, never two on one point.
    index, used = (level * 7) % len(points), set()

    def take():
        nonlocal index
        while index in used:
            index = (index + 1) % len(points)
        used.add(index)
        x, z = points[index]
        index = (index + 37) % len(points)
        return x, z

    waves = [[take() for _ in range(size)] for size in plan["sizes"]]
    squad = [take() for _ in range(plan["squad"])]
    return waves, squad


# ---- placing objective objects -----------------------------------------------------------------


class Ground:
    """Open ground of one level: spots are handed out away from buildings, cover, soldiers and
    each other, nearest first to where they are wanted, so the result is fixed by the tables."""

    def __init__(self, mode, level, soldiers):
        self.buildings = MAPS[mode]["buildings"]
        start, _ = start_spot(level)
        self.taken = [(start[0], start[2], 4)]
        self.taken += [(x, z, 3) for x, z in layout_props(mode, level)]
        self.taken += [(x, z, 4) for x, z in soldiers]
        for i, (_, x, z, w, d, _, _) in enumerate(self.buildings):
            self.taken.append((x + (i % 3 - 1) * w / 4, z - d / 2 - 3, 3))

    def is_open(self, x, z, margin=3):
        return abs(x) <= MAP_HALF - 4 and abs(z) <= MAP_HALF - 4 and not inside_building(x, z, self.buildings, margin)

    def spot(self, near, gap=5, keep_clear=5):
        """The open grid point nearest to `near` at least `gap` from everything taken; it is then
        taken itself and kept `keep_clear` metres clear."""
        best = None
        for z in range(-44, 45, 2):
            for x in range(-44, 45, 2):
                if not self.is_open(x, z):
                    continue
                if any((x - tx) ** 2 + (z - tz) ** 2 < max(gap, r) ** 2 for tx, tz, r in self.taken):
                    continue
                key = ((x - near[0]) ** 2 + (z - near[1]) ** 2, x, z)
                best = key if best is None or key < best else best
        if best is None:
            sys.exit(f"make_mission_scenes: no open ground near {near}")
        self.taken.append((best[1], best[2], keep_clear))
        return best[1], best[2]

    def clear_line(self, a, b, margin=1):
        steps = max(1, int(math.dist(a, b) / 1.5))
        return all(self.is_open(a[0] + (b[0] - a[0]) * t / steps, a[1] + (b[1] - a[1]) * t / steps, margin)
                   for t in range(steps + 1))

    def clear_loop(self, corners, margin=1):
        return all(self.clear_line(corners[i], corners[(i + 1) % len(corners)], margin) for i in range(len(corners)))


def look_angles(eye, target):
    """Euler degrees (pitch, yaw, 0) that turn the forward axis (+z) from `eye` toward `target`."""
    dx, dy, dz = (target[i] - eye[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def marker(colour):
    return obj("Marker", [{"type": "MapMarker", "color": colour}])


def route(base, name, points, height=0):
    """A group of way-points; returns the group and the paths of its points."""
    group = obj(name, children=[obj(f"P{i}", position=[x, height, z]) for i, (x, z) in enumerate(points)])
    return group, [f"{base}/{name}/P{i}" for i in range(len(points))]


def square_loop(ground, centre, size):
    """A square route of side `size` starting at `centre`, turned so it keeps to open ground."""
    x, z = centre
    for sx, sz in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        corners = [(x, z), (x + sx * size, z), (x + sx * size, z + sz * size), (x, z + sz * size)]
        if ground.clear_loop(corners):
            return corners
    return None


def figure(model, clip, parent_scale=(1, 1, 1), floor=0.0):
    """A model standing on the floor of its parent (`floor` in the parent's own units), at its
    made size whatever the parent's scale, playing a clip."""
    return obj("Model", [{"type": "MeshRenderer", "model": model, "color": [1, 1, 1, 1]},
                         {"type": "ClipPlayer", "clip": clip}],
               position=[0, floor, 0], scale=[round(1 / v, 4) for v in parent_scale])


def explosive(name, position, scale, material, shape, **fields):
    # A mesh collider: the blast switches it off, so the hidden wreck stops blocking shots.
    look = {"type": "MeshRenderer", "mesh": shape, "material": material, "color": [1, 1, 1, 1]}
    return obj(name, [look, {"type": "MeshCollider"},
                      {"type": "AudioSource", "clip": "explosion", "min_distance": 5, "max_distance": 400},
                      dict({"type": "ExplosiveObject", "blastMask": EXPLOSION_LAYERS}, **fields)],
               [marker([1, 0.55, 0.1, 1])], position=position, scale=scale, layer=0)


def zone(name, position, size, behaviour, look, colour):
    """A trigger volume with the component that watches it, a visible pad and a map marker."""
    x, z = position
    return obj(name, [{"type": "BoxCollider", "is_trigger": True, "size": [1, 1, 1]}, {"type": behaviour}],
               [obj("Pad", [mesh("cylinder", [colour[0], colour[1], colour[2]])], position=[0, -0.49, 0],
                    scale=[1, 0.01, 1]), look, marker(colour)],
               position=[x, size[1] / 2, z], scale=size)


# ---- objectives --------------------------------------------------------------------------------

SPOT_ORANGE = [0.96, 0.56, 0.12, 1]


def build_drums(base, ground, start):
    drums = []
    for i, dx in enumerate((-12, 0, 12)):
        x, z = ground.spot((start[0] + dx, start[2] + 22), gap=9, keep_clear=9)
        drums.append(explosive(f"Drum{i + 1}", [x, 0.6, z], [1, 1.2, 1], "drum_red", "cylinder",
                               tanks=f"{base}/Objective/FuelTanks"))
    tanks = []
    for i in range(FUEL_TANKS):
        x, z = ground.spot((start[0] - 8 + 16 * i, start[2] + 46), gap=9, keep_clear=9)
        tanks.append(explosive(f"FuelTank{i + 1}", [x, 1, z], [2, 2, 4], "metal_grey", "cylinder"))
    return [obj("Objective", children=drums + [obj("FuelTanks", children=tanks, active=False)])]


def build_bombs(base, ground, start, squad):
    tank_park = [ground.spot((start[0] - 5 + 10 * i, start[2] + 52), gap=6, keep_clear=11) for i in range(BOMB_TANKS)]
    tanks = [explosive(f"Tank{i + 1}", [x, 1.1, z], [3.4, 2.2, 5.5], "metal_olive", "box", hitPoints=400)
             for i, (x, z) in enumerate(tank_park)]
    spots = []
    # The two spots, one off each end of the tank park, out of reach of the blasts.
    for i, (x, z) in enumerate((tank_park[0], tank_park[-1])):
        sx, sz = ground.spot((x + (12 if i else -12), z - 6), gap=11, keep_clear=5)
        spots.append(obj(f"BombSpot{i + 1}", [mesh("cylinder", SPOT_ORANGE[:3]),
                                              {"type": "CapsuleCollider", "is_trigger": True, "radius": 0.5, "height": 2}],
                         [marker(SPOT_ORANGE)], tag="tank_bomb", position=[sx, 0.05, sz], scale=[2.4, 0.1, 2.4]))
    mid = [(tank_park[0][0] + tank_park[-1][0]) / 2, 1, (tank_park[0][1] + tank_park[-1][1]) / 2]
    eye = [mid[0], 9, mid[2] - 18]
    camera = obj("BombCam", [{"type": "Camera", "priority": 20, "enabled": False}], position=eye,
                 rotation=look_angles(eye, mid))
    group = [obj("Objective", children=tanks + spots + [camera]), obj("Squad", children=squad, active=False)]
    return group, {"l1_camera": f"{base}/Objective/BombCam", "m1liSolder": f"{base}/Squad"}


def build_defuse(ground, start):
    x, z = ground.spot((start[0], 0), gap=8, keep_clear=8)
    bomb = obj("Bomb", [{"type": "MeshRenderer", "model": "bomb", "color": [1, 1, 1, 1]}], position=[0, -0.5, 0],
               scale=[0.25, 0.5, 0.25])
    return [obj("Objective", children=[zone("BombZone", (x, z), [4, 2, 4], "diffuse_bomb", bomb, [0.9, 0.2, 0.15, 1])])]


def build_hostage(ground, start):
    x, z = ground.spot((-start[0], 30), gap=8, keep_clear=8)
    hostage = obj("Hostage", [{"type": "MeshRenderer", "model": "people/hostage", "color": [1, 1, 1, 1]},
                              {"type": "ClipPlayer", "clip": "idle"}], position=[0, -0.5, 0], scale=[0.3333, 0.3333, 0.3333])
    return [obj("Objective", children=[zone("HostageZone", (x, z), [3, 3, 3], "hostage_save", hostage,
                                            [0.25, 0.55, 0.95, 1])])]


def build_rescue(base, ground, start):
    x, z = ground.spot((-start[0] / 2, 34), gap=8, keep_clear=12)
    corners = square_loop(ground, (x, z), 6) or [(x, z)]
    group, path = route(f"{base}/Routes", "PilotRoute", corners, 0.9)
    pilot = obj("Pilot", [{"type": "CapsuleCollider", "is_trigger": True, "radius": 0.5, "height": 2},
                          {"type": "char_walk", "path": path}],
                [figure("people/pilot", "walk", (0.6, 0.9, 0.6), -1), marker([0.95, 0.85, 0.3, 1])], tag="char_save",
                position=[x, 0.9, z], scale=[0.6, 0.9, 0.6])
    return [obj("Objective", children=[pilot])], [group]


def build_breach(ground, start):
    x, z = ground.spot((start[0] + 10, start[2] + 4), gap=6, keep_clear=6)
    tent = obj("Tent", [{"type": "MeshRenderer", "model": "tent", "color": [1, 1, 1, 1]}], position=[0, -0.5, 0],
               scale=[0.1667, 0.3333, 0.1667])
    return [obj("Objective", children=[zone("SupplyTent", (x, z), [6, 3, 6], "soldier_enter", tent,
                                            [0.9, 0.3, 0.25, 1])])], (x, z)


def build_ride(level, start):
    """The tank of the intro ride, its camera and route, along the south edge to the start spot."""
    base = f"Levels/Level{level}/Ride"
    sx = start[0]
    side = -1 if sx - 30 >= -44 else 1
    points = [(sx + side * 30, -38), (sx + side * 15, -41), (sx + side * 4, -41)]
    group, path = route(base, "Route", points, 0)
    tank = obj("Tank", [{"type": "TankMovement", "path": path, "tankCam": f"{base}/Tank/TankCam",
                         "soldiers": f"LevelContent/Level{level}Content/Squad", "canvas": "Canvas", "speed": RIDE_SPEED}], [
        obj("Model", [{"type": "MeshRenderer", "model": "tank", "color": [1, 1, 1, 1]}]),
        obj("TankCam", [{"type": "Camera", "priority": 10}], position=[0, 4.5, -9], rotation=[14, 0, 0]),
    ], position=[points[0][0], 0, points[0][1]])
    return obj("Ride", children=[tank, group])


def build_scenery(base, ground, extras, start):
    """Walking villagers and patrolling vehicles of a level."""
    children, routes = [], []
    if "walkers" in extras:
        for i, near in enumerate(((start[0], 0), (-start[0], 12))):
            x, z = ground.spot(near, gap=5, keep_clear=3)
            corners = square_loop(ground, (x, z), 10) or [(x, z)]
            group, path = route(f"{base}/Routes", f"Villager{i + 1}Route", corners, 0.9)
            routes.append(group)
            children.append(obj(f"Villager{i + 1}", [{"type": "char_walk", "path": path}],
                                [figure("people/villager", "walk", (0.6, 0.9, 0.6), -1)],
                                position=[x, 0.9, z], scale=[0.6, 0.9, 0.6]))
    if "patrols" in extras:
        for i, near in enumerate(((-28, 0), (28, 12))):
            corners = patrol_loop(ground, near)
            group, path = route(f"{base}/Routes", f"Truck{i + 1}Route", corners, 0)
            routes.append(group)
            children.append(obj(f"Truck{i + 1}", [{"type": "pathFollower", "path": path}], [
                obj("Model", [{"type": "MeshRenderer", "model": "truck", "color": [1, 1, 1, 1]}]),
            ], position=[corners[0][0], 0, corners[0][1]]))
    return children, routes


def patrol_loop(ground, near):
    """The clear rectangular loop, of a few fixed sizes, whose centre is nearest to `near`."""
    best = None
    for x0 in range(-42, 43, 4):
        for z0 in range(-36, 43, 4):
            for w, h in ((20, 12), (12, 20), (16, 16)):
                loop = [(x0, z0), (x0 + w, z0), (x0 + w, z0 + h), (x0, z0 + h)]
                if max(abs(c) for corner in loop for c in corner) > MAP_HALF - 6 or not ground.clear_loop(loop, 2):
                    continue
                key = ((x0 + w / 2 - near[0]) ** 2 + (z0 + h / 2 - near[1]) ** 2, x0, z0, w)
                best = (key, loop) if best is None or key < best[0] else best
    if best is None:
        sys.exit(f"make_mission_scenes: no clear patrol loop near {near}")
    return best[1]


def build_level_content(mode, level, plan):
    """mode_data entry: the wave groups, switched on by the waves objective, and the objective's
    objects, which come on with them. Returns the content and what the level adds to the layout
    and to the player."""
    base = f"LevelContent/Level{level}Content"
    goal, extras = objective(mode, level)
    start, _ = start_spot(level)
    wave_spots, squad_spots = place_soldiers(mode, level, plan)
    ground = Ground(mode, level, [p for wave in wave_spots for p in wave] + squad_spots)
    children, routes, layout, player = [], [], [], {}
    squad = [build_soldier(f"Soldier{i + 1}", p, plan, 180) for i, p in enumerate(squad_spots)]
    runner_routes = {}  # soldier index in wave 0 -> (way-points, speed)
    if goal == "drums":
        children = build_drums(base, ground, start)
    elif goal == "bombs":
        children, player = build_bombs(base, ground, start, squad)
    elif goal == "defuse":
        children = build_defuse(ground, start)
    elif goal == "hostage":
        children = build_hostage(ground, start)
    elif goal == "rescue":
        children, routes = build_rescue(base, ground, start)
    elif goal == "breach":
        children, tent = build_breach(ground, start)
        for i, post in enumerate(wave_spots[0][:BREACH_RUNNERS]):
            runner_routes[i] = ([post, tent], BREACH_SPEED)
    elif goal == "ride":
        layout.append(build_ride(level, start))
        children = [obj("Squad", children=squad, active=False)]
    if "runners" in extras:
        for i, post in enumerate(wave_spots[0][:LOOP_RUNNERS]):
            corners = square_loop(ground, post, 6)
            if corners and i not in runner_routes:
                runner_routes[i] = (corners, RUNNER_SPEED)
    waves = []
    for w, spots in enumerate(wave_spots):
        soldiers = []
        for i, p in enumerate(spots):
            if w == 0 and i in runner_routes:
                points, speed = runner_routes[i]
                group, path = route(f"{base}/Routes", f"Runner{i + 1}Route", points)
                routes.append(group)
                soldiers.append(build_soldier(f"Soldier{i + 1}", p, plan, 180, path, speed))
            else:
                soldiers.append(build_soldier(f"Soldier{i + 1}", p, plan, 180))
        waves.append(obj(f"Wave{w}", children=soldiers, active=False))
    scenery, scenery_routes = build_scenery(base, ground, extras, start)
    routes += scenery_routes
    tail = list(children)
    if scenery:
        tail.append(obj("Scenery", children=scenery))
    if routes:
        tail.append(obj("Routes", children=routes))
    return obj(f"Level{level}Content", children=waves + tail), layout, player


def build_hud():
    top_left, top, top_right = (0, 1), (0.5, 1), (1, 1)
    bottom_left, bottom_right, centre = (0, 0), (1, 0), (0.5, 0.5)
    health_bar = obj("HealthBar", [at(top_left, (20, -56), (320, -24)), image(GREY)], [
        obj("health_slider", [rect((0, 0), (1, 1), (3, 3), (-3, -3)), image(RED, "horizontal")]),
    ])
    # A click anywhere on the briefing shows its whole text at once.
    instruction_panel = obj("InstructionPanel", [at(centre, (-380, -220), (380, 220)), image(PANEL), HOLDS_GAME,
                                                 {"type": "Button", "on_press": [hud_call("skip_briefing")]}], [
        label("Title", at(top, (-300, -70), (300, -20)), "MISSION BRIEFING", 34, ORANGE),
        label("instruction_text", rect((0, 0), (1, 1), (40, 100), (-40, -90)), "", 26, WHITE, "left"),
        button("OK", at((0.5, 0), (-100, 24), (100, 84)), "OK", [hud_call("press_ok")], GREEN, 30, active=False),
    ])
    pause_panel = obj("PausePanel", [FULL, image([0, 0, 0, 0.7]), HOLDS_GAME], [
        label("Title", at(centre, (-200, 130), (200, 190)), "PAUSED", 44),
        button("Resume", at(centre, (-150, 40), (150, 100)), "RESUME", [hud_call("resume")], GREEN),
        button("Retry", at(centre, (-150, -30), (150, 30)), "RETRY", [hud_call("retry")]),
        button("Settings", at(centre, (-150, -100), (150, -40)), "SETTINGS", [hud_call("settings")], GREY),
        button("Menu", at(centre, (-150, -170), (150, -110)), "MENU", [hud_call("menu")], GREY),
    ], active=False)
    health_pop_up = obj("HealthPopUp", [at(centre, (-300, -160), (300, 160)), image(PANEL), HOLDS_GAME], [
        label("Title", at(top, (-260, -70), (260, -20)), "NO HEALTH BOX LEFT", 32, ORANGE),
        label("Message", at(centre, (-260, -30), (260, 50)), "Watch a video to get a health box.", 24),
        button("WatchVideo", at((0.5, 0), (-250, 30), (-20, 90)), "WATCH VIDEO", [hud_call("WatchVideoForHealth")], GREEN, 24),
        button("Close", at((0.5, 0), (20, 30), (250, 90)), "CLOSE", [hud_call("back_from_health")], GREY, 24),
    ], active=False)
    # A short message under the crosshair that goes by itself; the game runs on.
    full_health_pop_up = obj("FullHealthPopUp", [at(centre, (-220, -170), (220, -120)), image(PANEL)], [
        label("Message", FULL, "Your health is already full.", 24),
    ], active=False)
    children = [
        health_bar,
        label("HealthText", at(top_left, (330, -60), (420, -20)), "100", 28, WHITE, "left"),
        label("EnemiesLabel", at(top, (-150, -58), (10, -22)), "ENEMIES", 24, ORANGE, "right"),
        label("t_soldierText", at(top, (20, -62), (120, -18)), "0", 34, WHITE, "left"),
        button("PauseButton", at(top_right, (-90, -84), (-20, -20)), "II", [hud_call("pause")], GREY, 28, touch_only=True),
        button("InstructionsButton", at(top_right, (-170, -84), (-100, -20)), "?", [hud_call("show_inst")], GREY, 28, touch_only=True),
        obj("MiniMap", [at(top_right, (-240, -320), (-20, -100)), image([0.1, 0.14, 0.12, 0.6]), {"type": "MapSystem", "range": 50}]),
        button("ShowMapButton", at(top_right, (-240, -366), (-135, -328)), "MAP", [hud_call("show_map")], GREY, 20, touch_only=True),
        button("HideMapButton", at(top_right, (-125, -366), (-20, -328)), "HIDE", [hud_call("hide_map")], GREY, 20, touch_only=True),
        obj("Joystick", [at(bottom_left, (40, 40), (240, 240)), image([1, 1, 1, 0.18]), {"type": "TouchStick"}]),
        obj("FireButton", [at(bottom_right, (-200, 70), (-60, 210)), image([0.8, 0.2, 0.15, 0.6]), text("FIRE", 28),
                           {"type": "TouchButton", "key": "MouseLeft"}]),
        obj("JumpButton", [at(bottom_right, (-330, 40), (-220, 130)), image([1, 1, 1, 0.25]), text("JUMP", 22),
                           {"type": "TouchButton", "key": "Space"}]),
        obj("RunButton", [at(bottom_right, (-330, 150), (-220, 240)), image([1, 1, 1, 0.25]), text("RUN", 22),
                          {"type": "TouchButton", "key": "Shift"}]),
        obj("GunChangeButton", [at(bottom_right, (-200, 230), (-60, 290)), image([1, 1, 1, 0.25]), text("GUN", 22),
                                {"type": "Button", "on_press": [call("Player/Camera/Weapons", "mission_weapon_list",
                                                                     "gun_change")]}, TOUCH_ONLY]),
        label("t_bullet", at(bottom_right, (-200, 16), (-60, 60)), "", 26),
        # Shown when the configured first gun is not owned and the player starts with the pistol.
        label("img_plus", at(bottom_right, (-236, 16), (-204, 60)), "+", 30, ORANGE, active=False),
        obj("bullet_bsar", [at(bottom_right, (-200, 62), (-60, 68)), image(ORANGE)], active=False),
        # Progress of planting and defusing, under the crosshair; empty until a zone fills it.
        obj("img_fill", [at(centre, (-150, -92), (150, -76)), dict(image(ORANGE, "horizontal"), fill_amount=0)]),
        obj("HealthButton", [at((1, 0.5), (-150, -45), (-20, 45)), image(GREEN), text("+HP", 24),
                             {"type": "Button", "on_press": [hud_call("add_health")]}, TOUCH_ONLY], [
            label("HealthBoxes", at((1, 1), (-40, -30), (-4, -4)), "0", 22),
        ]),
        instruction_panel,
        pause_panel,
        health_pop_up,
        full_health_pop_up,
    ]
    return obj("Canvas", [FULL, {"type": "Canvas"}], children)


def build_mission_scene(mode):
    plans = {level: level_plan(mode, level) for level in range(1, LEVELS_PER_MODE + 1)}
    built = {level: build_level_content(mode, level, plans[level]) for level in plans}
    layouts = [build_level_layout(mode, level, plans[level], built[level][1]) for level in plans]
    contents = [built[level][0] for level in plans]
    bomb_levels = [level for level in plans if built[level][2]]
    if len(bomb_levels) > 1:
        sys.exit(f"make_mission_scenes: Mode{mode} plants bombs in levels {bomb_levels}; the player's one "
                 "cinematic camera and squad serve a single bomb level per scene")
    setup = {
        "type": "level_handeling",
        "maps": "Map",
        "mode_level": [f"Levels/Level{level}" for level in plans],
        "mode_data": [f"LevelContent/Level{level}Content" for level in plans],
        "joystick": "Canvas/Joystick",
        "jump_btn": "Canvas/JumpButton",
        "gun_change": "Canvas/GunChangeButton",
        "run_btn": "Canvas/RunButton",
        "ok_btn": "Canvas/InstructionPanel/OK",
        "total_health_box": "Canvas/HealthButton/HealthBoxes",
        "health_box_pop_up": "Canvas/HealthPopUp",
        "full_heakth_pop_up": "Canvas/FullHealthPopUp",
    }
    hud = {
        "type": "playUI",
        "pause_panel": "Canvas/PausePanel",
        "instructional_panel": "Canvas/InstructionPanel",
        "mini_map": "Canvas/MiniMap",
        "show_map_btn": "Canvas/ShowMapButton",
        "hide_map_btn": "Canvas/HideMapButton",
        "canvas": "Canvas",
        "total_health_box": "Canvas/HealthButton/HealthBoxes",
        "fps": "Player",
        "health_box_pop_up": "Canvas/HealthPopUp",
        "full_heakth_pop_up": "Canvas/FullHealthPopUp",
        "ok_btn": "Canvas/InstructionPanel/OK",
    }
    player = {
        "name": "Player",
        "template": "templates/mission_player.json",
        "position": start_spot(1)[0],
        "override": {
            ".": {"MissionHealthReadout": {"text": "Canvas/HealthText"}},
            "Camera/Weapons": {"mission_weapon_list": {"img_plus": "Canvas/img_plus", "bullet_bsar": "Canvas/bullet_bsar"}},
        },
    }
    for level in bomb_levels:
        player["override"]["."]["player_enter"] = built[level][2]
    objects = [
        build_map(mode),
        obj("Levels", children=layouts),
        obj("LevelContent", children=contents),
        player,
        obj(SETUP, [setup]),
        obj(HUD, [hud, {"type": "mission_keys", "hud": HUD}]),
        build_hud(),
    ]
    walk_on(objects, MAPS[mode]["footsteps"])
    return {"objects": objects}


def walk_on(objects, footsteps):
    """Everyone who walks the map sounds its ground."""
    for o in objects:
        kind = {"templates/mission_player.json": "PlayerController",
                "templates/mission_soldier.json": "EnemyBrain"}.get(o.get("template"))
        if kind:
            o.setdefault("override", {}).setdefault(".", {}).setdefault(kind, {})["footsteps"] = footsteps
        walk_on(o.get("children", []), footsteps)


# ---- result scene ------------------------------------------------------------------------------


def build_result_scene():
    centre = (0.5, 0.5)

    def result_call(operation):
        return call("LevelEnd", "level_end", operation)

    def reward_line(name, caption, y, value_name):
        return [label(name, at(centre, (-330, y), (-20, y + 44)), caption, 28, WHITE, "left"),
                label(value_name, at(centre, (20, y), (330, y + 44)), "", 30, ORANGE, "right")]

    complete = obj("LevelComplete", [at(centre, (-400, -270), (400, 270)), image(PANEL)],
                   [label("Title", at((0.5, 1), (-360, -80), (360, -20)), "LEVEL COMPLETE", 44, [0.35, 0.85, 0.4, 1])]
                   + reward_line("HeadShotsLabel", "HEAD SHOTS", 110, "t_head_shot")
                   + reward_line("SoldiersLabel", "SOLDIERS", 60, "t_soldiers")
                   + reward_line("BonusLabel", "LEVEL BONUS", 10, "t_levelScore")
                   + [obj("Divider", [at(centre, (-330, -14), (330, -10)), image([1, 1, 1, 0.4])])]
                   + reward_line("TotalLabel", "TOTAL", -64, "t_totalLevelScore")
                   + [button("Menu", at((0.5, 0), (-380, 24), (-200, 84)), "MENU", [result_call("menu")], GREY),
                      button("Retry", at((0.5, 0), (-185, 24), (-5, 84)), "RETRY", [result_call("retry")]),
                      button("Video", at((0.5, 0), (5, 24), (185, 84)), "WATCH VIDEO", [result_call("ShowAd")], BLUE, 22),
                      button("Next", at((0.5, 0), (200, 24), (380, 84)), "NEXT", [result_call("next")], GREEN)],
                   active=False)
    failed = obj("LevelFailed", [at(centre, (-400, -200), (400, 200)), image(PANEL)], [
        label("Title", at((0.5, 1), (-360, -80), (360, -20)), "MISSION FAILED", 44, [0.9, 0.3, 0.25, 1]),
        label("Message", at(centre, (-340, -10), (340, 50)), "You were taken down. Try the level again.", 26),
        button("Menu", at((0.5, 0), (-250, 30), (-20, 90)), "MENU", [result_call("menu")], GREY),
        button("Retry", at((0.5, 0), (20, 30), (250, 90)), "RETRY", [result_call("retry")]),
    ], active=False)
    canvas = obj("Canvas", [FULL, {"type": "Canvas"}], [
        obj("Background", [FULL, image([0.08, 0.11, 0.16, 1])]),
        label("CoinsLabel", at((1, 1), (-330, -64), (-170, -20)), "COINS", 28, ORANGE, "right"),
        label("TotalCash", at((1, 1), (-160, -66), (-20, -18)), "0", 34, WHITE, "left"),
        complete,
        failed,
    ])
    result = {
        "type": "level_end",
        "level_complete": "Canvas/LevelComplete",
        "level_fail": "Canvas/LevelFailed",
        "total_cash": "Canvas/TotalCash",
        "t_head_shot": "Canvas/LevelComplete/t_head_shot",
        "t_soldiers": "Canvas/LevelComplete/t_soldiers",
        "t_levelScore": "Canvas/LevelComplete/t_levelScore",
        "t_totalLevelScore": "Canvas/LevelComplete/t_totalLevelScore",
    }
    return {"objects": [canvas, obj("LevelEnd", [result])]}


# ---- mission templates from the framework's ----------------------------------------------------


def missionise(template):
    """The framework template with the mission's component types in place of the framework's."""
    t = copy.deepcopy(template)

    def walk(o):
        for c in o.get("components", []):
            c["type"] = MISSION_TYPES.get(c["type"], c["type"])
        for child in o.get("children", []):
            walk(child)

    walk(t)
    return t


def mission_player(template):
    t = missionise(template)
    # Bomb spots and the character to reach are found by the player's own trigger contacts.
    t["components"].append({"type": "player_enter"})
    return t


def mission_soldier(template):
    t = missionise(template)
    receiver = next(c for c in t["components"] if c["type"] == "EnemyDamage")
    receiver["slid"] = "./HealthBar"
    receiver["health_bar_slider"] = "./HealthBar"
    return t


def read_template(name):
    path = TEMPLATES / name
    if not path.exists():
        sys.exit(f"make_mission_scenes: {path} is missing; the framework's templates come first")
    return json.loads(path.read_text())


def outputs():
    return {
        TEMPLATES / "mission_player.json": mission_player(read_template("player.json")),
        TEMPLATES / "mission_soldier.json": mission_soldier(read_template("soldier.json")),
        SCENES / "Mode1.json": build_mission_scene(1),
        SCENES / "Mode2.json": build_mission_scene(2),
        SCENES / "level_end.json": build_result_scene(),
    }


def render(doc):
    return json.dumps(doc, indent=1) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="fail if a file differs from what would be written")
    args = parser.parse_args()
    stale = []
    for path, doc in outputs().items():
        content = render(doc)
        if args.check:
            if not path.exists() or path.read_text() != content:
                stale.append(str(path.relative_to(ROOT)))
        else:
            path.write_text(content)
            print(f"wrote {path.relative_to(ROOT)}")
    if stale:
        sys.exit("make_mission_scenes: out of date: " + ", ".join(stale))


if __name__ == "__main__":
    main()
