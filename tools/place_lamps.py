#!/usr/bin/env python3
"""Lights a mission map for dusk and night: writes the scene's "Lighting" object anew.

    tools/place_lamps.py scenes/Mode1.json [scenes/Mode2.json ...]

The object carries the mission's time of day (WorldLighting, set from the map screen's choice by
MapTimeOfDay) and, as its children, lamps placed by rule from the map's own layout:
- every building under "Map/Buildings" at least a storey tall gets a wall lamp on the face
  turned toward the map's middle and a warm light in its rooms, one for each storey, that shines out of its doors and
  windows; a building with a box collider on its object (its model on a child) shows its model's
  glass lit after dark (MeshRenderer `lit_windows`), one whose model carries its own `col_` boxes
  (`ModelColliders`) stands where its model's bounds say;
- street lamps (templates/pieces/lamp_post.json) stand in a ring 6 m inside the outer walls,
  every 16 m or so, their arms toward the middle, on the ground's top (a map's "Ground" model
  may rise in terraces); a spot closer than 2.5 m to any collider of the scene or wall of the
  ground is skipped, so no lamp stands in a doorway, a tree or a level's cover.
Lamps shine only after dark (PointLight `after_dark`) and have no colliders: lighting a map never
changes how it plays (its routes, lines of fire, navigation). Running it again gives the same
file, so a rebuilt map is lit by running it once more. The scene is written in the editor's layout.
"""

import json
import math
import struct
import sys
from pathlib import Path

MODELS = Path(__file__).resolve().parent.parent / "assets" / "models"

RING_INSET = 6.0  # metres inside the outer walls, clear of the trees along them
RING_SPACING = 16.0
CLEARANCE = 2.5
WALL_LAMP_HEIGHT = 3.0
WINDOW_GLOW = {"color": [1, 0.66, 0.36], "range": 6, "intensity": 0.5}
STOREY = 3.0


def vec_add(a, b):
    return [a[i] + b[i] for i in range(3)]


def model_bounds(model):
    """The lowest and highest corner of a model's drawn meshes (not its `col_` boxes), in the
    game's axes (the file's x turned round)."""
    data = (MODELS / f"{model}.glb").read_bytes()
    length = struct.unpack_from("<I", data, 12)[0]
    gltf = json.loads(data[20:20 + length])
    lo, hi = [1e9] * 3, [-1e9] * 3
    for node in gltf["nodes"]:
        if "mesh" not in node or node.get("name", "").startswith("col_"):
            continue
        for prim in gltf["meshes"][node["mesh"]]["primitives"]:
            acc = gltf["accessors"][prim["attributes"]["POSITION"]]
            lo = [min(lo[i], acc["min"][i]) for i in range(3)]
            hi = [max(hi[i], acc["max"][i]) for i in range(3)]
    return [-hi[0], lo[1], lo[2]], [-lo[0], hi[1], hi[2]]


def ground_boxes(model, at):
    """A ground model's own square `col_` boxes in world metres, as (lowest, highest corner)."""
    data = (MODELS / f"{model}.glb").read_bytes()
    length = struct.unpack_from("<I", data, 12)[0]
    gltf = json.loads(data[20:20 + length])
    out = []
    for node in gltf["nodes"]:
        if "mesh" not in node or not node.get("name", "").startswith("col_") or "rotation" in node:
            continue  # a turned box is a ramp or a stair: no lamp stands on it
        t = node.get("translation", [0, 0, 0])
        acc = gltf["accessors"][gltf["meshes"][node["mesh"]]["primitives"][0]["attributes"]["POSITION"]]
        lo = [t[i] + acc["min"][i] for i in range(3)]
        hi = [t[i] + acc["max"][i] for i in range(3)]
        out.append(([at[0] - hi[0], at[1] + lo[1], at[2] + lo[2]], [at[0] - lo[0], at[1] + hi[1], at[2] + hi[2]]))
    return out


def footprint(o, at):
    """(centre, half extents) of an object that collides by its model's own boxes, in world
    metres; the maps turn buildings by quarter turns only."""
    look = next((c for c in o.get("components", []) if c["type"] == "MeshRenderer" and c.get("model")), None)
    if not look or not any(c["type"] == "ModelColliders" for c in o.get("components", [])):
        return None
    lo, hi = model_bounds(look["model"])
    turns = round(o.get("rotation", [0, 0, 0])[1] / 90) % 4
    for _ in range(turns):  # a quarter turn about up takes x to -z and z to x
        lo, hi = [lo[2], lo[1], -hi[0]], [hi[2], hi[1], -lo[0]]
    centre = [at[i] + (lo[i] + hi[i]) / 2 for i in range(3)]
    return centre, [(hi[i] - lo[i]) / 2 for i in range(3)]


def boxes(objects, base=(0, 0, 0)):
    """Every box collider of the scene that stands above the ground, and the bounds of every
    building that collides by its model's boxes, as (centre, half extents) in world metres
    (objects' turns are left out: the maps stand square)."""
    found = []
    for o in objects:
        at = vec_add(list(base), o.get("position", [0, 0, 0]))
        scale = o.get("scale", [1, 1, 1])
        for c in o.get("components", []):
            if c["type"] == "BoxCollider" and not c.get("is_trigger"):
                size = c.get("size", [1, 1, 1])
                half = [abs(size[i] * scale[i]) / 2 for i in range(3)]
                if at[1] + half[1] > 0.2:  # the ground itself is no obstacle
                    found.append((at, half))
        shape = footprint(o, at) if o.get("name") != "Ground" else None
        if shape:
            found.append(shape)
        found += boxes(o.get("children", []), at)
    return found


def gap(point, box):
    """How far the point (on the ground) is from the box's footprint."""
    (c, h) = box
    dx = max(abs(point[0] - c[0]) - h[0], 0)
    dz = max(abs(point[2] - c[2]) - h[2], 0)
    return math.hypot(dx, dz)


def yaw_towards(direction):
    """The turn about the up axis (degrees) that points an object's forward axis along it."""
    return round(math.degrees(math.atan2(direction[0], direction[2])), 2)


def placed(name, template, position, yaw):
    return {"name": name, "template": template, "position": [round(v, 3) for v in position], "rotation": [0, yaw, 0]}


def glow(name, position):
    light = dict(type="PointLight", **WINDOW_GLOW, after_dark=True)
    return {"name": name, "position": [round(v, 3) for v in position], "components": [light]}


def storeys(building):
    """How many floors a building is tall (a well or a low wall has none)."""
    shape = footprint(building, building["position"])
    if shape:
        return int(2 * shape[1][1] // 2.8)
    collider = next(c for c in building["components"] if c["type"] == "BoxCollider")
    return int(collider["size"][1] // 2.8)


def building_lamps(building):
    """The wall lamp and the room lights of one building, and its model's lit windows."""
    at = building["position"]
    shape = footprint(building, at)
    if shape:
        centre, half = shape
        ground = at[1]
    else:
        collider = next(c for c in building["components"] if c["type"] == "BoxCollider")
        centre, half = at, [s / 2 for s in collider["size"]]
        ground = at[1] - half[1]
        for child in building.get("children", []):
            for c in child.get("components", []):
                if c["type"] == "MeshRenderer" and c.get("model"):
                    c["lit_windows"] = True
    # The face turned toward the map's middle: along the axis the building lies farther out on.
    axis = 0 if abs(centre[0]) * half[2] > abs(centre[2]) * half[0] else 2
    out = [0, 0, 0]
    out[axis] = -1 if centre[axis] > 0 else 1
    face = list(centre)
    face[axis] += out[axis] * half[axis]
    lamp = [face[0], ground + min(WALL_LAMP_HEIGHT, half[1] * 1.2), face[2]]
    name = building["name"]
    lights = [placed(name + "Lamp", "templates/pieces/wall_lamp.json", lamp, yaw_towards(out))]
    if not shape:  # a solid block: its windows glow on the face opposite
        back = list(centre)
        back[axis] -= out[axis] * (half[axis] + 1.2)
        back[1] = ground + 1.6
        return lights + [glow(name + "Windows", back)]
    for k in range(max(1, int(2 * half[1] // STOREY))):  # rooms a player walks through: lit inside
        room = [centre[0], ground + k * STOREY + 1.6, centre[2]]
        lights.append(glow(name + ("Windows" if k == 0 else f"Windows{k + 1}"), room))
    return lights


def ring_posts(half_width, colliders, ground):
    """Street lamps round the map; `ground` is the map's own ground (boxes from its model), on
    whose top a post stands, and whose walls it keeps clear of too."""
    edge = half_width - RING_INSET
    steps = max(1, round(2 * edge / RING_SPACING))
    spots = []
    for i in range(steps):
        t = -edge + 2 * edge * i / steps
        spots += [(t, -edge), (edge, t), (-t, edge), (-edge, -t)]
    walls = [([(lo[i] + hi[i]) / 2 for i in range(3)], [(hi[i] - lo[i]) / 2 for i in range(3)])
             for lo, hi in ground if min(hi[0] - lo[0], hi[2] - lo[2]) < 1.5]
    posts = []
    for x, z in spots:
        if any(gap((x, 0, z), b) < CLEARANCE for b in colliders + walls):
            continue
        under = [hi[1] for lo, hi in ground if lo[0] <= x <= hi[0] and lo[2] <= z <= hi[2]]
        inward = yaw_towards([-x, 0, -z] if abs(x) != abs(z) else [-x, 0, 0])
        posts.append(placed("Post%d" % (len(posts) + 1), "templates/pieces/lamp_post.json", [x, max(under + [0]), z], inward))
    return posts


def light_scene(scene):
    objects = scene["objects"]
    the_map = next(o for o in objects if o["name"] == "Map")
    floor = next((o for o in the_map["children"] if o["name"] == "Floor"), None)
    half_width = floor["scale"][0] / 2 if floor else 50.0  # a map's ground model is 100 m across
    buildings = next(o for o in the_map["children"] if o["name"] == "Buildings")
    lamps = []
    for b in buildings["children"]:
        if storeys(b) >= 1:
            lamps += building_lamps(b)
    ground = []
    for o in the_map["children"]:
        look = next((c for c in o.get("components", []) if c["type"] == "MeshRenderer" and c.get("model")), None)
        if o["name"] == "Ground" and look:
            ground += ground_boxes(look["model"], o.get("position", [0, 0, 0]))
    lamps += ring_posts(half_width, boxes(objects), ground)
    lighting = next((o for o in objects if o["name"] == "Lighting"), None)
    if lighting is None:
        lighting = {"name": "Lighting", "components": [{"type": "WorldLighting"}, {"type": "MapTimeOfDay"}]}
        objects.insert(objects.index(the_map) + 1, lighting)
    lighting["children"] = [{"name": "Lamps", "children": lamps}]
    return len(lamps)


def main():
    for path in sys.argv[1:]:
        scene = json.loads(Path(path).read_text())
        count = light_scene(scene)
        Path(path).write_text(json.dumps(scene, indent=1) + "\n")
        print(f"{path}: {count} lights")


if __name__ == "__main__":
    main()
