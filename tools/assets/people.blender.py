"""Characters: one rigged low-poly humanoid (the `humanoid` skeleton of docs/assets.md) in several
outfits, each with its clips and its 512x512 atlas.

Writes assets/models/people/<outfit>.glb, assets/textures/people_<outfit>_albedo.png, one
assets/textures/people_normal.png shared by all outfits, and assets/materials/people.json.
Poses are authored as rotations in the character's own axes (Blender's: Z up, facing -Y, left
on +X); hands that hold something are placed by two-bone IK.
"""

import math
import sys
from pathlib import Path

import bpy
import numpy as np
from mathutils import Euler, Matrix, Quaternion, Vector

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))
import atlas_paint as paint  # noqa: E402
import blend  # noqa: E402
from asset_paths import MODELS, TEXTURES  # noqa: E402
from atlas_parts import PartMesh  # noqa: E402
from paint import generator  # noqa: E402

# name: (head, tail, parent)
BONES = {
    "root": ((0, 0, 0), (0, 0, 0.1), None),
    "hips": ((0, 0, 0.95), (0, 0, 1.07), "root"),
    "spine": ((0, 0, 1.07), (0, 0, 1.25), "hips"),
    "chest": ((0, 0, 1.25), (0, 0, 1.46), "spine"),
    "neck": ((0, 0, 1.46), (0, 0, 1.57), "chest"),
    "head": ((0, 0, 1.57), (0, 0, 1.80), "neck"),
}
for side, s in (("L", 1), ("R", -1)):
    BONES.update({
        f"shoulder.{side}": ((0.03 * s, 0, 1.43), (0.18 * s, 0, 1.43), "chest"),
        f"upper_arm.{side}": ((0.19 * s, 0, 1.43), (0.21 * s, 0, 1.14), f"shoulder.{side}"),
        f"forearm.{side}": ((0.21 * s, 0, 1.14), (0.22 * s, 0, 0.88), f"upper_arm.{side}"),
        f"hand.{side}": ((0.22 * s, 0, 0.88), (0.22 * s, 0, 0.73), f"forearm.{side}"),
        f"thigh.{side}": ((0.1 * s, 0, 0.93), (0.1 * s, 0, 0.5), "hips"),
        f"shin.{side}": ((0.1 * s, 0, 0.5), (0.1 * s, 0.02, 0.09), f"thigh.{side}"),
        f"foot.{side}": ((0.1 * s, 0.02, 0.09), (0.1 * s, -0.1, 0.03), f"shin.{side}"),
        f"toe.{side}": ((0.1 * s, -0.1, 0.03), (0.1 * s, -0.18, 0.03), f"foot.{side}"),
    })

# Atlas tiles (index in the 4x4 grid).
FACE, SKIN, TOP, TROUSERS, VEST, BOOTS, HEADGEAR, ACCENT, GUNMETAL, GUNSTOCK, BELT = range(11)

# The rifle is modelled around its grip, held by the rest-pose right hand.
GRIP = Vector((-0.22, 0.0, 0.81))
FOREGRIP = GRIP + Vector((0, -0.27, 0.07))
WRIST_ABOVE_FIST = Vector((0, 0, 0.07))  # from the middle of a fist up to its wrist

# The enemy's colours (dark olive, black kit and boots, red marks) and the villagers' light shirts.
OLIVE, OLIVE_DARK, BLACK_KIT, BLACK_BOOTS, RED = (66, 72, 44), (54, 60, 38), (34, 34, 32), (30, 27, 24), (150, 28, 24)
# The soldiers: each with its own uniform, headgear, face and kit. `pattern` "camo" blotches the
# uniform; `kit` is "plate" (plate carrier and pouches), "rig" (a chest rig of small pouches) or
# "radio" (plate carrier with a radio on the back); `face` "moustache" or "beard" paints hair on it.
OUTFITS = {
    "soldier": dict(top=OLIVE, trousers=OLIVE, vest=BLACK_KIT, boots=BLACK_BOOTS, headgear=(58, 66, 42),
                    accent=RED, skin=(176, 128, 96), hair=(40, 30, 24), gear="helmet", armed=True,
                    kit="plate", pack=True, armband=True),
    "soldier_beret": dict(top=OLIVE_DARK, trousers=OLIVE_DARK, vest=BLACK_KIT, boots=BLACK_BOOTS,
                          headgear=(140, 26, 24), accent=RED, skin=(150, 104, 76), hair=(28, 22, 18),
                          gear="beret", armed=True, kit="rig", rolled_sleeves=True, face="moustache"),
    "soldier_cap": dict(top=OLIVE, trousers=OLIVE_DARK, vest=BLACK_KIT, boots=BLACK_BOOTS,
                        headgear=(54, 60, 38), accent=RED, skin=(196, 150, 112), hair=(60, 42, 28),
                        gear="cap", armed=True, kit="radio", pattern="camo", scarf=True, face="beard"),
    "villager": dict(top=(170, 196, 214), trousers=(150, 126, 92), vest=(120, 96, 66),
                     boots=(92, 64, 40), headgear=(60, 44, 30), accent=(200, 190, 170),
                     skin=(186, 138, 100), hair=(44, 32, 24), gear="none", armed=False,
                     rolled_sleeves=True, waistcoat=True),
    "villager_tan": dict(top=(196, 172, 128), trousers=(70, 66, 60), vest=(120, 96, 66),
                         boots=(60, 44, 30), headgear=(92, 74, 52), accent=(200, 190, 170),
                         skin=(160, 112, 80), hair=(30, 24, 20), gear="flat_cap", armed=False,
                         face="moustache"),
    "hostage": dict(top=(222, 220, 212), trousers=(96, 96, 100), vest=(120, 96, 66),
                    boots=(70, 52, 36), headgear=(60, 44, 30), accent=(168, 140, 96),
                    skin=(200, 150, 116), hair=(70, 50, 34), gear="none", armed=False,
                    tied=True),
    "pilot": dict(top=(104, 114, 98), trousers=(104, 114, 98), vest=(70, 74, 66),
                  boots=(32, 30, 28), headgear=(120, 126, 118), accent=(200, 120, 30),
                  skin=(190, 140, 104), hair=(50, 36, 26), gear="flight_helmet", armed=False),
}
# Headgear that covers the hair on top of the head.
COVERING = ("helmet", "beret", "cap", "flight_helmet", "flat_cap")


# ---------------------------------------------------------------- textures

def face_tile(rng, o):
    rgb, height = paint.skin(rng, o["skin"])
    n = paint.TILE
    hair_rgb = np.array(o["hair"], np.float32) / 255.0
    v, u = np.mgrid[0:n, 0:n].astype(np.float32) / n
    v = 1.0 - v  # up the head
    back = np.minimum(u, 1.0 - u)  # 0 at the back seam, 0.5 at the face
    hair = (v > 0.78) | ((back < 0.22) & (v > 0.4)) | ((back < 0.3) & (v > 0.62))
    if o["gear"] not in COVERING:
        rgb[hair] = hair_rgb * (0.85 + 0.3 * paint.noise(rng, n, 6, 1)[hair, None])
    if o.get("face"):
        stubble = 0.8 + 0.3 * paint.noise(rng, n, 4, 1)[..., None]
    if o.get("face") == "beard":  # round the jaw and chin, up to the cheeks
        beard = (v > 0.16) & (v < 0.45) & (back > 0.28) & ~((abs(u - 0.5) < 0.035) & (abs(v - 0.36) < 0.02))
        rgb = np.where(beard[..., None], hair_rgb * stubble, rgb)
    if o.get("face") in ("beard", "moustache"):
        moustache = (abs(u - 0.5) < 0.05) & (v > 0.375) & (v < 0.41)
        rgb = np.where(moustache[..., None], hair_rgb * stubble, rgb)
    for side in (-1, 1):
        eye = ((u - 0.5 - side * 0.05) / 0.022) ** 2 + ((v - 0.56) / 0.03) ** 2 < 1.0
        rgb[eye] = (0.93, 0.92, 0.88)
        iris = ((u - 0.5 - side * 0.05) / 0.011) ** 2 + ((v - 0.56) / 0.026) ** 2 < 1.0
        rgb[iris] = (0.16, 0.11, 0.08)
        brow = (abs(u - 0.5 - side * 0.05) < 0.03) & (abs(v - 0.625) < 0.012)
        rgb[brow] = hair_rgb
    mouth = (abs(u - 0.5) < 0.03) & (abs(v - 0.36) < 0.008)
    rgb[mouth] *= 0.6
    cheeks = np.exp(-(((u - 0.5) / 0.08) ** 2) - ((v - 0.42) / 0.06) ** 2)
    rgb *= (1.0 - 0.05 * cheeks)[..., None]
    return rgb, height


def uniform(rng, o, colour):
    """Cloth of the outfit's uniform: plain, or blotched with darker olive and earth."""
    if o.get("pattern") == "camo":
        return paint.camo(rng, [colour, (44, 50, 32), (92, 84, 56), (30, 32, 26)])
    return paint.cloth(rng, colour)


def outfit_tiles(name, o):
    rng = generator("people_" + name)
    top = paint.seams(*uniform(rng, o, o["top"]), spacing=64, dark=0.8)
    tiles = {
        FACE: face_tile(rng, o),
        SKIN: paint.skin(rng, o["skin"]),
        TOP: top,
        TROUSERS: paint.seams(*uniform(rng, o, o["trousers"]), spacing=64, dark=0.8),
        VEST: paint.seams(*paint.cloth(rng, o["vest"]), spacing=24, dark=0.7),
        BOOTS: paint.leather(rng, o["boots"]),
        HEADGEAR: paint.metal(rng, o["headgear"], wear=0.3) if o["gear"] in ("helmet", "flight_helmet")
        else paint.cloth(rng, o["headgear"]),
        ACCENT: paint.cloth(rng, o["accent"]),
        GUNMETAL: paint.metal(rng, (44, 44, 46), wear=0.8),
        GUNSTOCK: paint.wood(rng, (112, 70, 40)),
        BELT: paint.leather(rng, (52, 46, 36)),
    }
    return tiles


def paint_albedo(name, o):
    albedo, _ = paint.atlas(outfit_tiles(name, o))
    path = TEXTURES / f"people_{name}_albedo.png"
    paint.save_png(paint.quantise(albedo), path)
    return path


def paint_relief():
    """One normal map for every outfit (they share the atlas layout): the soldier's."""
    _, normal = paint.atlas(outfit_tiles("soldier", OUTFITS["soldier"]))
    path = TEXTURES / "people_normal.png"
    paint.save_png(paint.quantise(normal, 64), path)
    return path


# ---------------------------------------------------------------- mesh

def build_body(o, m):
    fine = not m.coarse
    m.box((0.33, 0.21, 0.2), (0, 0, 0.96), TROUSERS, "hips", bevel=0.03)
    m.box((0.31, 0.19, 0.22), (0, 0, 1.15), TOP, "spine", bevel=0.03)
    m.box((0.4, 0.23, 0.25), (0, 0, 1.35), TOP, "chest", bevel=0.05)
    m.limb((0, 0, 1.44), (0, 0, 1.59), 0.055, 0.05, SKIN, "neck", sides=6)
    m.ball((0, 0, 1.68), (0.095, 0.11, 0.125), FACE, "head", segments=(10, 7), projection="cylinder")
    if fine:
        m.box((0.025, 0.035, 0.045), (0, -0.108, 1.665), SKIN, "head")  # nose
    for side, s in (("L", 1), ("R", -1)):
        m.ball((0.17 * s, 0, 1.41), (0.075, 0.075, 0.07), TOP, f"shoulder.{side}", segments=(6, 4))
        m.limb((0.19 * s, 0, 1.43), (0.21 * s, 0, 1.13), 0.06, 0.048, TOP, f"upper_arm.{side}", sides=6)
        sleeve = SKIN if o.get("rolled_sleeves") else TOP
        m.limb((0.21 * s, 0, 1.15), (0.22 * s, 0, 0.89), 0.048, 0.038, sleeve, f"forearm.{side}", sides=6)
        if o.get("rolled_sleeves") and fine:  # the roll above the elbow
            m.limb((0.205 * s, 0, 1.19), (0.21 * s, 0, 1.14), 0.055, 0.053, TOP, f"upper_arm.{side}", sides=6)
        m.ball((0.21 * s, 0, 1.14), (0.05, 0.05, 0.05), sleeve, f"forearm.{side}", segments=(6, 4))
        m.ball((0.1 * s, 0, 0.51), (0.066, 0.066, 0.066), TROUSERS, f"shin.{side}", segments=(7, 4))
        m.box((0.055, 0.09, 0.12), (0.22 * s, 0, 0.82), SKIN, f"hand.{side}", bevel=0.015)
        if fine:
            m.box((0.03, 0.03, 0.05), (0.205 * s, -0.05, 0.84), SKIN, f"hand.{side}")  # thumb
        m.limb((0.1 * s, 0, 0.98), (0.1 * s, 0, 0.5), 0.09, 0.066, TROUSERS, f"thigh.{side}", sides=7)
        m.limb((0.1 * s, 0, 0.52), (0.1 * s, 0.02, 0.12), 0.064, 0.048, TROUSERS, f"shin.{side}", sides=7)
        m.limb((0.1 * s, 0.015, 0.3), (0.1 * s, 0.02, 0.09), 0.06, 0.056, BOOTS, f"shin.{side}", sides=7)
        m.box((0.1, 0.2, 0.1), (0.1 * s, -0.03, 0.05), BOOTS, f"foot.{side}", bevel=0.02)
        m.box((0.095, 0.08, 0.065), (0.1 * s, -0.16, 0.033), BOOTS, f"toe.{side}", bevel=0.015)
    m.box((0.345, 0.225, 0.05), (0, 0, 1.04), BELT, "hips")
    if fine:
        m.limb((0, 0.005, 1.465), (0, 0.005, 1.5), 0.075, 0.065, TOP, "chest", sides=8)  # collar


def build_headgear(o, m):
    gear = o["gear"]
    if gear == "helmet":
        m.ball((0, 0.005, 1.722), (0.122, 0.135, 0.112), HEADGEAR, "head", segments=(10, 6),
               cut_below=-0.05)
        if not m.coarse:
            m.box((0.2, 0.02, 0.022), (0, -0.125, 1.745), BELT, "head")  # goggle strap
    elif gear == "beret":
        m.ball((0.02, 0.0, 1.775), (0.11, 0.115, 0.045), HEADGEAR, "head", segments=(10, 5),
               rotation=Euler((0, math.radians(-10), 0)).to_matrix())
    elif gear == "cap":  # patrol cap: flat-topped crown and a short peak
        m.limb((0, 0.005, 1.72), (0, 0.005, 1.815), 0.112, 0.105, HEADGEAR, "head", sides=10)
        m.box((0.16, 0.07, 0.012), (0, -0.125, 1.725), HEADGEAR, "head", bevel=0.004,
              rotation=Euler((math.radians(-12), 0, 0)).to_matrix())
    elif gear == "flat_cap":  # a cloth cap, low and round, its peak close over the brow
        m.ball((0, 0.0, 1.755), (0.118, 0.128, 0.05), HEADGEAR, "head", segments=(10, 5), cut_below=-0.3)
        m.box((0.17, 0.06, 0.012), (0, -0.12, 1.74), HEADGEAR, "head", bevel=0.004,
              rotation=Euler((math.radians(-18), 0, 0)).to_matrix())
    elif gear == "flight_helmet":
        m.ball((0, 0.01, 1.7), (0.13, 0.14, 0.135), HEADGEAR, "head", segments=(10, 7), cut_below=-0.35)
        m.box((0.17, 0.03, 0.07), (0, -0.13, 1.72), VEST, "head", bevel=0.01)  # visor


def build_kit(o, m):
    """What a soldier carries: his kind of vest, and a pack, armband, radio or scarf."""
    fine = not m.coarse
    kit = o["kit"]
    if kit in ("plate", "radio"):
        m.box((0.42, 0.26, 0.3), (0, -0.005, 1.31), VEST, "chest", bevel=0.04)
        if fine:
            for x in (-0.1, 0, 0.1):
                m.box((0.08, 0.05, 0.1), (x, -0.14, 1.23), BELT, "chest", bevel=0.01)
    else:  # chest rig: a panel of small pouches on the chest, held by straps
        m.box((0.36, 0.07, 0.2), (0, -0.12, 1.27), VEST, "chest", bevel=0.015)
        m.box((0.41, 0.24, 0.06), (0, 0, 1.19), VEST, "chest", bevel=0.01)  # belt of the rig
        if fine:
            for row, z in enumerate((1.22, 1.31)):
                for x in (-0.12, -0.04, 0.04, 0.12):
                    m.box((0.065, 0.04, 0.075), (x, -0.165, z), BELT if row else VEST, "chest", bevel=0.008)
    if fine:
        for x in (-0.11, 0.11):  # straps over the shoulders
            m.box((0.06, 0.27, 0.03), (x, 0.0, 1.47), VEST, "chest", bevel=0.008)
        for side, s in (("L", 1), ("R", -1)):
            m.box((0.1, 0.04, 0.09), (0.1 * s, -0.075, 0.5), VEST, f"shin.{side}", bevel=0.015)  # knee pad
            m.box((0.05, 0.12, 0.1), (0.175 * s, -0.01, 0.78), BELT, f"thigh.{side}", bevel=0.01)  # pocket
    if o.get("pack"):
        m.box((0.3, 0.1, 0.26), (0, 0.165, 1.3), VEST, "chest", bevel=0.03)
    if kit == "radio":
        m.box((0.16, 0.08, 0.22), (0.04, 0.16, 1.32), BELT, "chest", bevel=0.015)
        m.limb((0.09, 0.17, 1.42), (0.1, 0.18, 1.78), 0.006, 0.004, GUNMETAL, "chest", sides=4)  # antenna
    if o.get("armband"):
        m.limb((0.2, 0, 1.34), (0.205, 0, 1.27), 0.064, 0.06, ACCENT, "upper_arm.L", sides=6)
    if o.get("scarf"):
        m.limb((0, 0.0, 1.44), (0, 0.0, 1.52), 0.085, 0.075, ACCENT, "neck", sides=8)
        if fine:
            m.box((0.09, 0.03, 0.12), (0.03, -0.1, 1.4), ACCENT, "chest", bevel=0.01,
                  rotation=Euler((0, math.radians(10), 0)).to_matrix())  # its knotted ends


def build_gear(o, m):
    build_headgear(o, m)
    if o["armed"]:
        build_kit(o, m)
        build_rifle(m)
    elif o.get("waistcoat"):
        m.box((0.415, 0.245, 0.27), (0, 0, 1.32), VEST, "chest", bevel=0.04)
    elif o["gear"] == "flight_helmet":
        m.box((0.41, 0.245, 0.1), (0, -0.005, 1.4), VEST, "chest", bevel=0.02)  # harness
    if o.get("tied"):
        for side, s in (("L", 1), ("R", -1)):
            m.limb((0.22 * s, 0, 0.9), (0.22 * s, 0, 0.86), 0.045, 0.045, ACCENT, f"hand.{side}", sides=6)


def build_rifle(m):
    g = GRIP
    b = "hand.R"
    m.box((0.03, 0.045, 0.11), g + Vector((0, 0.01, -0.0)), GUNSTOCK, b,
          rotation=Euler((math.radians(-15), 0, 0)).to_matrix())
    m.box((0.05, 0.42, 0.08), g + Vector((0, -0.08, 0.085)), GUNMETAL, b, bevel=0.008)
    m.box((0.045, 0.22, 0.1), g + Vector((0, 0.22, 0.07)), GUNSTOCK, b, bevel=0.012)
    m.box((0.058, 0.24, 0.065), g + Vector((0, -0.36, 0.085)), GUNSTOCK, b, bevel=0.01)
    m.limb(g + Vector((0, -0.46, 0.095)), g + Vector((0, -0.74, 0.095)), 0.011, 0.011, GUNMETAL, b, sides=6)
    m.box((0.032, 0.07, 0.19), g + Vector((0, -0.17, -0.02)), GUNMETAL, b,
          rotation=Euler((math.radians(20), 0, 0)).to_matrix())
    if not m.coarse:
        m.box((0.012, 0.03, 0.05), g + Vector((0, -0.46, 0.14)), GUNMETAL, b)


def build_armature(name):
    data = bpy.data.armatures.new(name)
    arm = bpy.data.objects.new(name, data)
    bpy.context.scene.collection.objects.link(arm)
    bpy.context.view_layer.objects.active = arm
    bpy.ops.object.mode_set(mode="EDIT")
    for bone, (head, tail, parent) in BONES.items():
        eb = data.edit_bones.new(bone)
        eb.head, eb.tail, eb.roll = head, tail, 0.0
        if parent:
            eb.parent = data.edit_bones[parent]
    bpy.ops.object.mode_set(mode="OBJECT")
    return arm


# ---------------------------------------------------------------- poses

def rot(x=0.0, y=0.0, z=0.0):
    return Euler((math.radians(x), math.radians(y), math.radians(z))).to_matrix()


class Pose:
    """A pose to solve: rotations relative to the parent in the character's axes, an offset of
    the hips, and optional hand targets relative to the spine (for the rifle and tied hands)."""

    def __init__(self):
        self.rel = {}
        self.hips = Vector()
        self.hands = {}  # side: (wrist position rel. spine, rotation rel. spine)

    def add(self, bone, x=0.0, y=0.0, z=0.0):
        self.rel[bone] = rot(x, y, z) @ self.rel.get(bone, Matrix.Identity(3))
        return self


def solve(pose, rest):
    """World rotations and head positions of every bone; then each bone's local rotation."""
    world_rot, world_pos = {}, {}
    for bone, (head, tail, parent) in BONES.items():
        head = Vector(head)
        if parent is None:
            world_rot[bone], world_pos[bone] = Matrix.Identity(3), head
            continue
        wp, pp = world_rot[parent], world_pos[parent]
        pos = pp + wp @ (head - Vector(BONES[parent][0]))
        if bone == "hips":
            pos = pos + pose.hips
        world_pos[bone] = pos
        side = bone[-1]
        if side in pose.hands and bone.startswith(("upper_arm", "forearm", "hand")):
            world_rot[bone] = arm_ik(bone, side, pose, world_rot, world_pos)
        else:
            world_rot[bone] = wp @ pose.rel.get(bone, Matrix.Identity(3))
    local = {}
    for bone, (_, _, parent) in BONES.items():
        wp = world_rot[parent] if parent else Matrix.Identity(3)
        r = rest[bone]
        local[bone] = (r.inverted() @ wp.inverted() @ world_rot[bone] @ r).to_quaternion()
    hips_loc = rest["hips"].inverted() @ pose.hips
    return local, hips_loc


def arm_ik(bone, side, pose, world_rot, world_pos):
    """Two-bone IK for an arm reaching a wrist target, elbow bent out and down."""
    target_rel, hand_rel = pose.hands[side]
    spine_r, spine_p = world_rot["spine"], world_pos["spine"]
    if bone.startswith("hand"):
        return spine_r @ hand_rel
    s = 1 if side == "L" else -1
    up, fore = f"upper_arm.{side}", f"forearm.{side}"
    l1 = (Vector(BONES[up][1]) - Vector(BONES[up][0])).length
    l2 = (Vector(BONES[fore][1]) - Vector(BONES[fore][0])).length
    shoulder = world_pos[up]
    target = spine_p + spine_r @ target_rel
    d = target - shoulder
    dist = min(d.length, (l1 + l2) * 0.999)
    a = d.normalized()
    cos_a = (l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist)
    cos_a = max(-1.0, min(1.0, cos_a))
    pole = spine_r @ Vector((0.8 * s, 0.3, -1.0))
    perp = (pole - a * pole.dot(a)).normalized()
    elbow = shoulder + a * (l1 * cos_a) + perp * (l1 * math.sqrt(1 - cos_a * cos_a))
    if bone == up:
        seg, rest_dir = elbow - shoulder, Vector(BONES[up][1]) - Vector(BONES[up][0])
    else:
        seg, rest_dir = shoulder + a * dist - elbow, Vector(BONES[fore][1]) - Vector(BONES[fore][0])
    return rest_dir.normalized().rotation_difference(seg.normalized()).to_matrix()


def hold_rifle(pose, grip_rel, aim):
    """Both hands on the rifle, its grip at `grip_rel` (relative to the spine's head), turned by
    `aim` from the rest rifle (barrel along -Y)."""
    wrist_r = grip_rel + aim @ (Vector(BONES["hand.R"][0]) - GRIP)
    wrist_l = grip_rel + aim @ (FOREGRIP - GRIP + WRIST_ABOVE_FIST)
    pose.hands["R"] = (wrist_r, aim)
    pose.hands["L"] = (wrist_l, aim @ rot(0, -30, 0))
    return pose


def spine_rel(world):
    return Vector(world) - Vector(BONES["spine"][0])


LOW_READY = rot(x=28, z=25)


def base_pose(o, stance):
    """Arms for the outfit: rifle at low ready or aimed, tied behind the back, or hanging."""
    p = Pose()
    if o["armed"]:
        if stance == "aim":
            p.add("chest", z=-25).add("neck", z=10).add("head", x=8, z=15)
            hold_rifle(p, spine_rel((-0.1, -0.3, 1.42)), rot(z=0))
        else:
            hold_rifle(p, spine_rel((-0.12, -0.26, 1.08)), LOW_READY)
    elif o.get("tied"):
        for side, s in (("L", 1), ("R", -1)):
            p.hands[side] = (spine_rel((0.04 * s, 0.17, 1.02)), rot(x=-60, z=-90 * s))
    else:
        for side, s in (("L", 1), ("R", -1)):
            p.add(f"upper_arm.{side}", y=-6 * s).add(f"forearm.{side}", x=-10)
    return p


def legs(p, phase, swing, knee, lift=0.0):
    for side, off in (("L", 0.0), ("R", 0.5)):
        a = 2 * math.pi * (phase + off)
        p.add(f"thigh.{side}", x=-swing * math.sin(a) - lift)
        p.add(f"shin.{side}", x=5 + knee * max(0.0, math.cos(a)) + lift * 1.2)
        p.add(f"foot.{side}", x=-8 * math.sin(a))
    return p


def arm_swing(p, o, phase, amount, bend):
    if o["armed"] or o.get("tied"):
        return p
    for side, off in (("L", 0.0), ("R", 0.5)):
        a = 2 * math.pi * (phase + off)
        p.add(f"upper_arm.{side}", x=amount * math.sin(a))
        p.add(f"forearm.{side}", x=-bend)
    return p


def clip_idle(o, t):
    b = math.sin(2 * math.pi * t / 2.0)
    if o.get("tied"):  # kneeling
        p = base_pose(o, "idle")
        p.hips = Vector((0, 0.05, -0.42 + 0.005 * b))
        for side in ("L", "R"):
            p.add(f"thigh.{side}", x=-5).add(f"shin.{side}", x=95).add(f"foot.{side}", x=-40)
        return p.add("chest", x=6 + 1.5 * b).add("head", x=12, z=6 * b)
    p = base_pose(o, "idle")
    p.hips = Vector((0, 0, -0.01 + 0.004 * b))
    p.add("chest", x=1.5 * b).add("head", z=5 * math.sin(math.pi * t))
    for side, s in (("L", 1), ("R", -1)):
        p.add(f"thigh.{side}", y=-3 * s).add(f"foot.{side}", y=3 * s)
    return p


def clip_walk(o, t):
    phase = t / 1.0
    p = base_pose(o, "idle")
    p.hips = Vector((0, 0, -0.02 + 0.02 * math.cos(4 * math.pi * phase)))
    legs(p, phase, 24, 40)
    p.add("hips", z=5 * math.sin(2 * math.pi * phase)).add("spine", x=3, z=-5 * math.sin(2 * math.pi * phase))
    return arm_swing(p, o, phase, 20, 12)


def clip_run(o, t):
    phase = t / 0.7
    p = base_pose(o, "idle")
    p.hips = Vector((0, 0, -0.05 + 0.035 * math.cos(4 * math.pi * phase)))
    legs(p, phase, 42, 95, lift=10)
    p.add("hips", x=8, z=8 * math.sin(2 * math.pi * phase))
    p.add("spine", x=6, z=-8 * math.sin(2 * math.pi * phase)).add("head", x=-10)
    return arm_swing(p, o, phase, 40, 75)


def clip_aim(o, t):
    if not o["armed"]:  # alert: arms raised a little in front
        p = Pose()
        for side, s in (("L", 1), ("R", -1)):
            p.add(f"upper_arm.{side}", x=-30, y=-10 * s).add(f"forearm.{side}", x=-60)
        return p.add("head", x=-5)
    p = base_pose(o, "aim")
    for side, s in (("L", 1), ("R", -1)):
        p.add(f"thigh.{side}", x=-6 * s, y=-4 * s).add(f"shin.{side}", x=8)
    return p


def clip_fire(o, t):
    p = clip_aim(o, t)
    kick = math.exp(-((t - 0.04) / 0.05) ** 2)
    if o["armed"]:
        for side in ("L", "R"):
            pos, r = p.hands[side]
            p.hands[side] = (pos + Vector((0, 0.04 * kick, 0.015 * kick)), rot(x=-6 * kick) @ r)
    return p.add("chest", x=-3 * kick).add("head", x=-2 * kick)


def clip_hit(o, t):
    p = clip_idle(o, 0.0)
    k = math.sin(math.pi * min(t / 0.3, 1.0))
    p.hips = p.hips + Vector((0, 0.04 * k, -0.02 * k))
    return p.add("spine", x=-10 * k, z=6 * k).add("chest", x=-8 * k).add("head", x=-14 * k, y=8 * k)


def clip_die(o, t):
    """Knees give, the body turns and falls back, and lies on the ground."""
    p = base_pose(o, "idle") if o["armed"] else Pose()
    buckle = blend.smooth(t / 0.4)
    fall = blend.smooth((t - 0.25) / 0.75)
    ground = 0.11 - 0.95
    p.hips = Vector((0, 0.25 * fall, -0.3 * buckle * (1 - fall) + ground * fall))
    p.add("hips", x=-88 * fall, z=15 * buckle)
    for side, s in (("L", 1), ("R", -1)):
        p.add(f"thigh.{side}", x=-40 * buckle * (1 - fall) - 8 * fall, y=-8 * s * fall)
        p.add(f"shin.{side}", x=60 * buckle * (1 - fall) + 12 * fall)
        if not o["armed"]:
            p.add(f"upper_arm.{side}", y=-(20 + 45 * fall) * s).add(f"forearm.{side}", x=-20 * fall)
    if o["armed"]:  # the rifle drops along the body
        hold_rifle(p, spine_rel((-0.12 - 0.06 * fall, -0.26 + 0.12 * fall, 1.08 - 0.06 * fall)),
                   rot(x=55 * fall) @ LOW_READY)
    return p.add("spine", x=-8 * fall).add("head", x=-10 * fall, z=25 * fall)


def clip_cower(o, t):
    tremble = math.sin(2 * math.pi * 6 * t) * 1.5
    if o.get("tied"):  # still kneeling, hands still tied: curled forward over the knees
        return clip_idle(o, 0.0).add("spine", x=28 + tremble).add("chest", x=14).add("head", x=20)
    p = Pose()
    p.hips = Vector((0, 0.1, -0.5))
    for side, s in (("L", 1), ("R", -1)):
        p.add(f"thigh.{side}", x=-95, y=-8 * s).add(f"shin.{side}", x=125).add(f"foot.{side}", x=-30)
        p.hands[side] = (spine_rel((0.09 * s, -0.1, 1.58)), rot(x=150))
    return p.add("spine", x=30 + tremble).add("chest", x=15).add("head", x=30)


# name: (function, length in seconds)
CLIPS = {"idle": (clip_idle, 2.0), "walk": (clip_walk, 1.0), "run": (clip_run, 0.7),
         "aim": (clip_aim, 1.0), "fire": (clip_fire, 0.2), "hit": (clip_hit, 0.3),
         "die": (clip_die, 1.2)}
UNARMED_CLIPS = {"cower": (clip_cower, 2.0)}


def animate(arm, o):
    rest = {b.name: b.matrix_local.to_3x3() for b in arm.data.bones}
    clips = dict(CLIPS, **({} if o["armed"] else UNARMED_CLIPS))
    for name, (clip, length) in clips.items():
        action = bpy.data.actions.new(name)
        arm.animation_data_create().action = action
        frames = max(1, round(length * blend.FPS))
        last = {}
        for f in range(frames + 1):
            local, hips_loc = solve(clip(o, f / blend.FPS), rest)
            for bone, q in local.items():
                pb = arm.pose.bones[bone]
                pb.rotation_mode = "QUATERNION"
                if bone in last and last[bone].dot(q) < 0:
                    q = -q
                last[bone] = q
                pb.rotation_quaternion = q
                pb.keyframe_insert("rotation_quaternion", frame=f, group=bone)
                if bone == "hips":
                    pb.location = hips_loc
                    pb.keyframe_insert("location", frame=f, group=bone)
        blend.push_clip(arm, name, action)
    for pb in arm.pose.bones:
        pb.rotation_quaternion, pb.location = Quaternion(), Vector()


def skinned_mesh(name, o, mat, arm, coarse):
    mesh = PartMesh(coarse)
    build_body(o, mesh)
    build_gear(o, mesh)
    obj = mesh.to_object(name, mat, parent=arm)
    obj.modifiers.new("humanoid", "ARMATURE").object = arm
    return obj


def build(name, o, norm):
    """The outfit's file: the skeleton, its clips, the mesh and a lighter copy of it for far
    away (the node `<name>_far`, which the game draws instead beyond a few tens of metres)."""
    blend.reset()
    base = paint_albedo(name, o)
    mat = blend.material(f"people_{name}", base, norm, roughness=0.85)
    arm = build_armature("humanoid")
    near = skinned_mesh(name, o, mat, arm, coarse=False)
    far = skinned_mesh(f"{name}_far", o, mat, arm, coarse=True)
    animate(arm, o)
    blend.export_glb(MODELS / "people" / f"{name}.glb", [arm, near, far])
    print(f"people: {name}: {blend.triangles([near])} triangles, far {blend.triangles([far])}")
    return {"base": base.name, "normal": norm.name, "roughness": 0.85, "tint": [1, 1, 1]}


def main():
    norm = paint_relief()
    materials = {f"people_{name}": build(name, o, norm) for name, o in OUTFITS.items()}
    blend.write_materials("people", materials)


if __name__ == "__main__":
    main()
