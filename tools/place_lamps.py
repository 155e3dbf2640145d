#!/usr/bin/env python3
"""Lights a mission map for dusk and night: writes the scene's "Lighting" object anew.

    tools/place_lamps.py scenes/Mode1.json [scenes/Mode2.json ...]

The object carries the mission's time of day (WorldLighting, set from the map screen's choice by
MapTimeOfDay) and, as its children, lamps placed by rule from the map's own layout:
- every building under "Map/Buildings" (a box collider on the object, its model on a child) at
  least a storey tall gets
  a wall lamp on the face turned toward the map's middle, a warm glow from its windows on the
  face opposite, and its model's windows lit after dark (MeshRenderer `lit_windows`);
- street lamps (templates/pieces/lamp_post.json) stand in a ring 6 m inside the outer walls,
  every 16 m or so, their arms toward the middle; a spot closer than 2.5 m to any collider of
  the scene is skipped, so no lamp stands in a doorway, a tree or a level's cover.
Lamps shine only after dark (PointLight `after_dark`) and have no colliders: lighting a map never
changes how it plays (its routes, lines of fire, navigation). Running it again gives the same
file, so a rebuilt map is lit by running it once more. The scene is written in the editor's layout.
"""

import json
import math
import sys
from pathlib import Path

RING_INSET = 6.0  # metres inside the outer walls, clear of the trees along them
RING_SPACING = 16.0
CLEARANCE = 2.5
WALL_LAMP_HEIGHT = 3.0
WINDOW_GLOW = {"color": [1, 0.66, 0.36], "range": 6, "intensity": 0.5}


def vec_add(a, b):
    return [a[i] + b[i] for i in range(3)]


def boxes(objects, base=(0, 0, 0)):
    """Every box collider of the scene that stands above the ground, as (centre, half extents) in
    world metres (objects' turns are left out: the maps stand square)."""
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
    """How many floors a building's box is tall (a well or a low wall has none)."""
    collider = next(c for c in building["components"] if c["type"] == "BoxCollider")
    return int(collider["size"][1] // 2.8)


def building_lamps(building):
    """The wall lamp and the window glow of one building, and its model's lit windows."""
    at = building["position"]
    collider = next(c for c in building["components"] if c["type"] == "BoxCollider")
    half = [s / 2 for s in collider["size"]]
    ground = at[1] - half[1]
    # The face turned toward the map's middle: along the axis the building lies farther out on.
    axis = 0 if abs(at[0]) * half[2] > abs(at[2]) * half[0] else 2
    out = [0, 0, 0]
    out[axis] = -1 if at[axis] > 0 else 1
    face = list(at)
    face[axis] += out[axis] * half[axis]
    lamp = [face[0], ground + min(WALL_LAMP_HEIGHT, half[1] * 1.2), face[2]]
    back = list(at)
    back[axis] -= out[axis] * (half[axis] + 1.2)
    back[1] = ground + 1.6
    for child in building.get("children", []):
        for c in child.get("components", []):
            if c["type"] == "MeshRenderer" and c.get("model"):
                c["lit_windows"] = True
    name = building["name"]
    return [placed(name + "Lamp", "templates/pieces/wall_lamp.json", lamp, yaw_towards(out)),
            glow(name + "Windows", back)]


def ring_posts(half_width, colliders):
    edge = half_width - RING_INSET
    steps = max(1, round(2 * edge / RING_SPACING))
    spots = []
    for i in range(steps):
        t = -edge + 2 * edge * i / steps
        spots += [(t, -edge), (edge, t), (-t, edge), (-edge, -t)]
    posts = []
    for x, z in spots:
        if any(gap((x, 0, z), b) < CLEARANCE for b in colliders):
            continue
        inward = yaw_towards([-x, 0, -z] if abs(x) != abs(z) else [-x, 0, 0])
        posts.append(placed("Post%d" % (len(posts) + 1), "templates/pieces/lamp_post.json", [x, 0, z], inward))
    return posts


def light_scene(scene):
    objects = scene["objects"]
    the_map = next(o for o in objects if o["name"] == "Map")
    floor = next(o for o in the_map["children"] if o["name"] == "Floor")
    buildings = next(o for o in the_map["children"] if o["name"] == "Buildings")
    lamps = []
    for b in buildings["children"]:
        if storeys(b) >= 1:
            lamps += building_lamps(b)
    lamps += ring_posts(floor["scale"][0] / 2, boxes(objects))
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
