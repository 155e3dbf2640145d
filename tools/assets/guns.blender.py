"""First-person guns for the fifteen shop guns and the five special guns, their shop pictures, and
the coin and health-box icons.

Writes assets/models/guns/{gun,special}_<n>.glb (nodes gun, magazine, muzzle, arm.L, arm.R; clips
reload and raise), assets/textures/guns_{albedo,normal}.png (one atlas for every gun and the arms),
assets/materials/guns.json and assets/pictures/{gun_<n>,special_<n>,coin,health_box}.png.

Guns are modelled around their grip (origin), barrel along -Y, and placed to the lower right of
an eye at the origin looking along -Y.
"""

import math
import sys
from pathlib import Path

import bpy
from mathutils import Euler, Matrix, Vector

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))
import atlas_paint as paint  # noqa: E402
import blend  # noqa: E402
from asset_paths import MODELS, PICTURES, TEXTURES  # noqa: E402
from atlas_parts import PartMesh  # noqa: E402
from blend import smooth  # noqa: E402
from paint import generator  # noqa: E402

(BLACK, STEEL, POLYMER, WOOD, TAN, CAMO, GOLD, OLIVE, SLEEVE, GLOVE, LENS, GREY, WHITE, RED,
 BRASS) = range(15)

# Where the grip sits in front of the eye: pistols closer and higher than long guns.
HOLD = {"short": Vector((-0.14, -0.34, -0.15)), "long": Vector((-0.16, -0.3, -0.19))}


def rx(deg):
    return Euler((math.radians(deg), 0, 0)).to_matrix()


def v(x, y, z):
    return Vector((x, y, z))


def paint_atlas():
    rng = generator("guns")
    tiles = {
        BLACK: paint.metal(rng, (40, 41, 44), wear=0.7),
        STEEL: paint.metal(rng, (120, 122, 126), wear=0.4),
        POLYMER: paint.leather(rng, (34, 34, 34)),
        WOOD: paint.wood(rng, (126, 78, 42)),
        TAN: paint.metal(rng, (170, 146, 106), wear=0.4),
        CAMO: paint.camo(rng, [(92, 98, 62), (56, 62, 40), (120, 100, 70), (40, 38, 32)]),
        GOLD: paint.metal(rng, (214, 170, 60), wear=0.3),
        OLIVE: paint.metal(rng, (84, 90, 58), wear=0.5),
        SLEEVE: paint.seams(*paint.cloth(rng, (64, 76, 92)), spacing=64, dark=0.8),
        GLOVE: paint.leather(rng, (46, 40, 34)),
        LENS: paint.skin(rng, (30, 44, 70)),
        GREY: paint.metal(rng, (96, 98, 100), wear=0.6),
        WHITE: paint.skin(rng, (226, 226, 220)),
        RED: paint.skin(rng, (190, 30, 28)),
        BRASS: paint.metal(rng, (190, 150, 80), wear=0.2),
    }
    albedo, normal = paint.atlas(tiles)
    base, norm = TEXTURES / "guns_albedo.png", TEXTURES / "guns_normal.png"
    paint.save_png(paint.quantise(albedo), base)
    paint.save_png(paint.quantise(normal, 64), norm)
    return base, norm


# ---------------------------------------------------------------- gun kinds
# Each builder fills `g` (the weapon) and `m` (its magazine, if any) in grip coordinates and
# returns the muzzle point, the magazine's origin (or None) and where the left hand holds.

def barrel(g, y0, y1, z, r, tile=STEEL, sides=8):
    g.limb(v(0, y0, z), v(0, y1, z), r, r, tile, sides=sides)


def scope(g, y, z, length=0.24, r=0.02):
    g.limb(v(0, y + length / 2, z), v(0, y - length / 2, z), r, r * 1.15, BLACK, sides=10)
    g.limb(v(0, y - length / 2, z), v(0, y - length / 2 - 0.005, z), r * 1.05, r * 1.05, LENS, sides=10)
    for dy in (-0.05, 0.05):
        g.box((0.02, 0.02, 0.03), v(0, y + dy, z - r - 0.01), BLACK)


GRIP_TILT = rx(-14)


def pistol_grip(g, tile, z=0.0):
    g.box((0.028, 0.045, 0.1), v(0, 0.012, z - 0.035), tile, bevel=0.006, rotation=GRIP_TILT)
    g.box((0.008, 0.05, 0.006), v(0, -0.035, z - 0.02), BLACK)  # trigger guard
    g.box((0.008, 0.006, 0.022), v(0, -0.058, z - 0.01), BLACK)
    g.box((0.005, 0.01, 0.02), v(0, -0.03, z - 0.005), STEEL)  # trigger


def pistol(g, m, s):
    body = s["finish"]
    g.box((0.03, 0.19, 0.034), v(0, -0.06, 0.045), body, bevel=0.004)
    g.box((0.027, 0.15, 0.024), v(0, -0.05, 0.018), POLYMER, bevel=0.003)
    g.box((0.006, 0.01, 0.008), v(0, -0.145, 0.065), BLACK)
    g.box((0.006, 0.008, 0.008), v(0, 0.025, 0.065), BLACK)  # rear sight
    g.box((0.02, 0.045, 0.004), v(-0.003, -0.04, 0.062), STEEL)  # ejection port
    for i in range(4):  # slide serrations
        for side in (-1, 1):
            g.box((0.003, 0.004, 0.026), v(0.0151 * side, 0.022 - i * 0.008, 0.045), BLACK)
    pistol_grip(g, POLYMER if body != TAN else TAN, z=0.01)
    length = s.get("mag", 0.03)  # the part showing below the grip, which it follows
    mag_at = v(0, 0.012, -0.025) + GRIP_TILT @ v(0, 0, -0.05)
    m.box((0.024, 0.04, length + 0.02), mag_at + GRIP_TILT @ v(0, 0, 0.01 - length / 2), BLACK,
          bevel=0.003, rotation=GRIP_TILT)
    if s.get("foregrip"):
        g.box((0.02, 0.025, 0.06), v(0, -0.11, -0.01), POLYMER, bevel=0.004)
        return v(0, -0.155, 0.045), mag_at, v(0.0, -0.11, -0.03)
    return v(0, -0.155, 0.045), mag_at, v(0.025, 0.0, -0.06)


def revolver(g, m, s):
    g.box((0.03, 0.08, 0.05), v(0, -0.01, 0.035), STEEL, bevel=0.005)
    g.limb(v(0, 0.01, 0.04), v(0, -0.035, 0.04), 0.024, 0.024, STEEL, sides=8)
    barrel(g, -0.04, -0.21, 0.048, 0.011)
    g.box((0.01, 0.16, 0.008), v(0, -0.125, 0.06), STEEL)  # rib
    g.box((0.03, 0.05, 0.1), v(0, 0.032, -0.022), WOOD, bevel=0.008, rotation=rx(-20))
    g.box((0.008, 0.014, 0.02), v(0, 0.028, 0.063), STEEL, rotation=rx(25))  # hammer
    g.box((0.006, 0.04, 0.006), v(0, -0.01, -0.005), STEEL)  # trigger guard
    g.box((0.006, 0.006, 0.02), v(0, -0.03, 0.003), STEEL)
    g.box((0.005, 0.008, 0.016), v(0, -0.008, 0.004), STEEL)  # trigger
    return v(0, -0.21, 0.048), None, v(0.025, 0.02, -0.06)


def receiver_details(g, y_back, y_port, top, z):
    """Ejection port on the right (-X) side, charging handle at the back, selector on the left."""
    g.box((0.004, 0.065, 0.022), v(-0.026, y_port, z), STEEL)
    g.box((0.036, 0.018, 0.012), v(0, y_back - 0.012, top - 0.004), BLACK, bevel=0.002)
    g.box((0.004, 0.016, 0.008), v(0.027, y_back - 0.06, z - 0.02), STEEL)


def rifle(g, m, s):
    """Rifles, carbines, SMGs, machine guns: receiver, stock, handguard, barrel, magazine."""
    body, furniture = s["finish"], s.get("furniture", s["finish"])
    rl, hl, bl = s["receiver"], s["handguard"], s["barrel"]
    h = s.get("height", 0.075)
    g.box((0.05, rl, h), v(0, -rl / 2 + 0.08, 0.06), body, bevel=0.006)
    g.box((0.02, rl * 0.8, 0.012), v(0, -rl / 2 + 0.08, 0.06 + h / 2 + 0.006), BLACK)  # top rail
    rail_end = 0.08 - rl * 0.9
    for i in range(int(rl * 0.8 / 0.025)):
        g.box((0.024, 0.007, 0.005), v(0, rail_end + 0.0125 + i * 0.025, 0.06 + h / 2 + 0.013), BLACK)
    y_front = 0.08 - rl
    receiver_details(g, y_back=0.08, y_port=0.08 - rl * 0.35, top=0.06 + h / 2, z=0.07)
    for i in range(3):  # vents along the handguard
        for side in (-1, 1):
            g.box((0.004, hl * 0.18, 0.014), v(0.028 * side, y_front - hl * (0.22 + 0.28 * i), 0.065),
                  BLACK)
    g.box((0.056, hl, h * 0.8), v(0, y_front - hl / 2, 0.06), furniture, bevel=0.008)
    y_barrel = y_front - hl
    barrel(g, y_barrel + 0.02, y_barrel - bl, 0.065, s.get("bore", 0.011))
    muzzle = v(0, y_barrel - bl, 0.065)
    if s.get("brake"):
        g.box((0.034, 0.06, 0.03), muzzle + v(0, -0.025, 0), BLACK, bevel=0.004)
        muzzle += v(0, -0.055, 0)
    if s.get("suppressor"):
        g.limb(muzzle, muzzle + v(0, -0.17, 0), 0.02, 0.02, BLACK, sides=10)
        muzzle += v(0, -0.17, 0)
    g.box((0.01, 0.012, 0.04), v(0, y_barrel + 0.02, 0.095), BLACK)  # front sight
    stock = s.get("stock", "solid")
    if stock == "solid":
        g.box((0.045, 0.24, 0.1), v(0, 0.2, 0.045), furniture, bevel=0.012)
        g.box((0.047, 0.02, 0.12), v(0, 0.325, 0.04), POLYMER, bevel=0.004)
    elif stock == "wire":
        for z in (0.08, 0.03):
            g.box((0.01, 0.22, 0.01), v(0, 0.19, z), BLACK)
        g.box((0.03, 0.015, 0.07), v(0, 0.3, 0.055), BLACK)
    elif stock == "thumbhole":
        g.box((0.045, 0.3, 0.045), v(0, 0.22, 0.08), furniture, bevel=0.01)
        g.box((0.045, 0.12, 0.055), v(0, 0.3, 0.035), furniture, bevel=0.01)
    pistol_grip(g, POLYMER if furniture not in (WOOD, TAN, CAMO) else furniture)
    if s.get("scope"):
        scope(g, -rl / 2 + 0.08, 0.06 + h / 2 + 0.045, length=s.get("scope_length", 0.24))
    elif s.get("carry_handle"):
        g.box((0.02, 0.14, 0.03), v(0, -0.05, 0.06 + h / 2 + 0.02), body)
    if s.get("foregrip"):
        g.box((0.024, 0.03, 0.08), v(0, y_front - hl * 0.5, 0.0), POLYMER, bevel=0.005)
    if s.get("bipod"):
        for x in (-0.012, 0.012):
            g.box((0.008, 0.2, 0.008), v(x, y_barrel - 0.05, 0.04), BLACK)
    if s.get("shroud"):
        g.limb(v(0, y_front, 0.065), v(0, y_barrel - bl * 0.6, 0.065), 0.026, 0.026, GREY, sides=8)
    if s.get("bolt"):
        g.limb(v(-0.025, 0.02, 0.075), v(-0.06, 0.03, 0.06), 0.006, 0.006, STEEL, sides=6)
        g.ball(v(-0.062, 0.03, 0.058), (0.012, 0.012, 0.012), STEEL, segments=(6, 4))
    mag = s.get("mag", "box")
    mag_at = v(0, 0.08 - rl * 0.55, 0.06 - h / 2)
    if mag == "box":
        length = s.get("mag_length", 0.15)
        m.box((0.026, 0.06, length), mag_at + v(0, 0, -length / 2), BLACK, bevel=0.004)
    elif mag == "curved":  # three segments bending forward
        top = mag_at + v(0, 0, 0.01)
        for angle in (4, 16, 28):
            down = rx(-angle) @ v(0, 0, -1)
            m.box((0.026, 0.065, 0.07), top + down * 0.035, s.get("mag_tile", BLACK), bevel=0.004,
                  rotation=rx(-angle))
            top = top + down * 0.062
    elif mag == "drum":
        m.box((0.09, 0.11, 0.11), mag_at + v(0.02, 0, -0.06), s.get("mag_tile", OLIVE), bevel=0.01)
    elif mag == "belt_box":
        m.box((0.1, 0.12, 0.12), mag_at + v(0.03, 0.01, -0.07), OLIVE, bevel=0.012)
        m.box((0.05, 0.03, 0.03), mag_at + v(0.03, 0.01, 0.0), BRASS)
    else:
        mag_at = None
    left = v(0.0, y_front - hl * 0.5, 0.0 if s.get("foregrip") else 0.02)
    return muzzle, mag_at, left


def shotgun(g, m, s):
    body, furniture = s["finish"], s.get("furniture", WOOD)
    g.box((0.05, 0.2, 0.07), v(0, -0.03, 0.06), body, bevel=0.006)
    barrel(g, -0.13, -0.66, 0.075, 0.016, tile=body if body != BLACK else STEEL, sides=10)
    g.limb(v(0, -0.13, 0.045), v(0, -0.6, 0.045), 0.014, 0.014, BLACK, sides=8)  # tube magazine
    g.box((0.054, 0.16, 0.05), v(0, -0.32, 0.045), furniture, bevel=0.008)  # pump
    for i in range(5):
        for side in (-1, 1):
            g.box((0.004, 0.008, 0.04), v(0.027 * side, -0.26 - i * 0.03, 0.045), BLACK)
    receiver_details(g, y_back=0.07, y_port=-0.04, top=0.095, z=0.065)
    g.box((0.046, 0.26, 0.1), v(0, 0.19, 0.04), furniture, bevel=0.012)
    g.box((0.048, 0.02, 0.12), v(0, 0.325, 0.035), POLYMER, bevel=0.004)
    pistol_grip(g, furniture)
    g.ball(v(0, -0.655, 0.094), (0.005, 0.005, 0.006), BRASS, segments=(6, 4))
    return v(0, -0.66, 0.075), None, v(0, -0.32, 0.01)


KINDS = {"pistol": pistol, "revolver": revolver, "rifle": rifle, "shotgun": shotgun}

GUNS = {
    1: dict(name="PISTOL", kind="pistol", hold="short", finish=BLACK),
    2: dict(name="HEAVY PISTOL", kind="revolver", hold="short", finish=STEEL),
    3: dict(name="MACHINE PISTOL", kind="pistol", hold="short", finish=TAN, mag=0.11, foregrip=True),
    4: dict(name="SMG", kind="rifle", hold="long", finish=BLACK, receiver=0.26, handguard=0.08,
            barrel=0.08, stock="wire", mag="box", mag_length=0.17, height=0.07, suppressor=True),
    5: dict(name="CARBINE", kind="rifle", hold="long", finish=TAN, furniture=TAN, receiver=0.26,
            handguard=0.16, barrel=0.16, mag="curved", carry_handle=True),
    6: dict(name="ASSAULT RIFLE", kind="rifle", hold="long", finish=BLACK, receiver=0.3,
            handguard=0.22, barrel=0.2, mag="curved", carry_handle=True),
    7: dict(name="BATTLE RIFLE", kind="rifle", hold="long", finish=BLACK, furniture=WOOD,
            receiver=0.32, handguard=0.26, barrel=0.26, mag="box", mag_length=0.12, height=0.08),
    8: dict(name="COMBAT SHOTGUN", kind="shotgun", hold="long", finish=BLACK, furniture=POLYMER),
    9: dict(name="MARKSMAN RIFLE", kind="rifle", hold="long", finish=CAMO, furniture=CAMO,
            receiver=0.32, handguard=0.28, barrel=0.3, mag="box", mag_length=0.11, scope=True),
    10: dict(name="HEAVY RIFLE", kind="rifle", hold="long", finish=OLIVE, furniture=POLYMER,
             receiver=0.34, handguard=0.26, barrel=0.26, mag="box", mag_length=0.14, height=0.085,
             brake=True, foregrip=True, bore=0.014),
    11: dict(name="SNIPER RIFLE", kind="rifle", hold="long", finish=BLACK, furniture=WOOD,
             receiver=0.3, handguard=0.3, barrel=0.42, mag="box", mag_length=0.06,
             stock="thumbhole", scope=True, scope_length=0.3, bolt=True),
    12: dict(name="LIGHT MACHINE GUN", kind="rifle", hold="long", finish=BLACK, furniture=POLYMER,
             receiver=0.36, handguard=0.22, barrel=0.32, mag="drum", mag_tile=BLACK, height=0.09,
             bipod=True, carry_handle=True),
    13: dict(name="HEAVY MACHINE GUN", kind="rifle", hold="long", finish=GREY, furniture=OLIVE,
             receiver=0.4, handguard=0.14, barrel=0.4, mag="belt_box", height=0.1, shroud=True,
             bore=0.015, brake=True),
    14: dict(name="ANTI-MATERIEL RIFLE", kind="rifle", hold="long", finish=TAN, furniture=TAN,
             receiver=0.4, handguard=0.3, barrel=0.55, mag="box", mag_length=0.09, height=0.09,
             scope=True, scope_length=0.32, brake=True, bipod=True, bore=0.017),
    15: dict(name="GOLDEN RIFLE", kind="rifle", hold="long", finish=GOLD, furniture=GOLD,
             receiver=0.3, handguard=0.22, barrel=0.22, mag="curved", mag_tile=GOLD, scope=True),
}

# The special guns: each in a finish or build none of the fifteen has.
SPECIAL_GUNS = {
    1: dict(name="RANGER", kind="rifle", hold="long", finish=OLIVE, furniture=WOOD,
            receiver=0.3, handguard=0.24, barrel=0.3, mag="box", mag_length=0.1,
            stock="thumbhole", scope=True, scope_length=0.22, brake=True),
    2: dict(name="STRIKER", kind="shotgun", hold="long", finish=STEEL, furniture=TAN),
    3: dict(name="VIPER", kind="rifle", hold="long", finish=CAMO, furniture=BLACK,
            receiver=0.24, handguard=0.1, barrel=0.1, stock="wire", mag="curved",
            height=0.07, suppressor=True, foregrip=True),
    4: dict(name="TITAN", kind="rifle", hold="long", finish=OLIVE, furniture=GREY,
            receiver=0.4, handguard=0.2, barrel=0.38, mag="drum", mag_tile=OLIVE, height=0.1,
            shroud=True, bipod=True, brake=True, bore=0.016),
    5: dict(name="PHANTOM", kind="rifle", hold="long", finish=WHITE, furniture=GREY,
            receiver=0.3, handguard=0.26, barrel=0.26, mag="box", mag_length=0.12,
            scope=True, suppressor=True),
}


# ---------------------------------------------------------------- arms

def arm(name, hold, elbow, material, thumb_side=1):
    """A gloved fist closed around the point `hold`, its wrist behind and below, and a sleeve
    running back to `elbow` (out of view). The node's origin is the wrist."""
    p = PartMesh()
    wrist = hold + v(0, 0.05, -0.035)
    p.box((0.05, 0.075, 0.085), hold + v(0, 0.005, -0.005), GLOVE, bevel=0.012)
    p.box((0.046, 0.028, 0.065), hold + v(0, -0.035, -0.012), GLOVE, bevel=0.008)  # fingers
    p.box((0.022, 0.045, 0.02), hold + v(0.022 * thumb_side, -0.02, 0.03), GLOVE, bevel=0.006)
    p.limb(wrist, wrist + v(0, 0.05, -0.02), 0.04, 0.042, SLEEVE, sides=8)  # cuff
    p.limb(wrist + v(0, 0.03, -0.01), elbow, 0.036, 0.048, SLEEVE, sides=8)
    return p.to_object(name, material, origin=wrist)


# ---------------------------------------------------------------- clips

def pulse(t, a, b, c, d):
    """0 before a, rises to 1 by b, holds, falls back to 0 from c to d."""
    return smooth((t - a) / (b - a)) * (1.0 - smooth((t - c) / (d - c)))


def reload_pose(t, has_mag):
    """The gun's offset (matrix about its grip), the magazine's drop, the left hand's offset."""
    tilt = pulse(t, 0.0, 0.18, 0.78, 1.0)
    gun = Matrix.Translation(v(0.05, -0.03, 0.02) * tilt) @ \
        Euler((math.radians(-10 * tilt), math.radians(18 * tilt), math.radians(6 * tilt))).to_matrix().to_4x4()
    if has_mag:
        drop = smooth((t - 0.15) / 0.15) * (1.0 - smooth((t - 0.42) / 0.2))
        reach = pulse(t, 0.18, 0.38, 0.62, 0.8)
        hand_off = v(0.02, 0.08, -0.22) * reach + v(0, 0, 0.05) * pulse(t, 0.62, 0.68, 0.68, 0.74)
        return gun, v(0, 0, -0.3) * drop, hand_off
    reach = pulse(t, 0.15, 0.3, 0.4, 0.5) + pulse(t, 0.45, 0.55, 0.62, 0.75)
    return gun, None, v(0.0, 0.1, -0.06) * reach


def raise_pose(t):
    k = 1.0 - smooth(t / 0.3)
    return Matrix.Translation(v(-0.02, 0.06, -0.22) * k) @ rx(-40 * k).to_4x4()


def animate(gun, mag, arm_l, arm_r, grip_world):
    rest = {o: o.matrix_world.copy() for o in (gun, arm_l, arm_r)}
    mag_rest = mag.matrix_basis.copy() if mag else None
    about_grip = lambda m: Matrix.Translation(grip_world) @ m @ Matrix.Translation(-grip_world)
    for clip, length in (("reload", 1.0), ("raise", 0.3)):
        actions = {}
        for o in (gun, arm_l, arm_r) + ((mag,) if mag else ()):
            o.animation_data_create().action = actions.setdefault(o, bpy.data.actions.new(f"{clip}_{o.name}"))
        for f in range(round(length * blend.FPS) + 1):
            t = f / blend.FPS
            if clip == "reload":
                offset, drop, hand_off = reload_pose(t, mag is not None)
            else:
                offset, drop, hand_off = raise_pose(t), None, v(0, 0, 0)
            move = about_grip(offset)
            blend.key_transform(gun, f, move @ rest[gun])
            blend.key_transform(arm_r, f, move @ rest[arm_r])
            blend.key_transform(arm_l, f, Matrix.Translation(hand_off) @ move @ rest[arm_l])
            if mag:
                blend.key_transform(mag, f, Matrix.Translation(drop or v(0, 0, 0)) @ mag_rest)
        for o, action in actions.items():
            blend.push_clip(o, clip, action)
    for o, m in rest.items():
        o.matrix_world = m


# ---------------------------------------------------------------- build

def build_gun(stem, spec, make_materials):
    blend.reset()
    materials = make_materials()
    body_mat = materials["gun_gold" if spec["finish"] == GOLD else "gun_metal"]
    g, m = PartMesh(), PartMesh()
    muzzle, mag_at, left = KINDS[spec["kind"]](g, m, spec)
    grip_world = HOLD[spec["hold"]]
    gun = g.to_object("gun", body_mat)
    gun.location = grip_world
    mag = None
    if mag_at is not None:
        mag = m.to_object("magazine", body_mat, parent=gun, origin=mag_at)
    else:
        m.bm.free()
    tip = bpy.data.objects.new("muzzle", None)
    bpy.context.scene.collection.objects.link(tip)
    tip.parent, tip.location = gun, muzzle
    tip.empty_display_size = 0.02
    hold_r = grip_world + v(0, 0.012, -0.03)
    arm_r = arm("arm.R", hold_r, hold_r + v(-0.08, 0.34, -0.3), materials["gun_arms"])
    hold_l = grip_world + left
    arm_l = arm("arm.L", hold_l, hold_l + v(0.2, 0.4, -0.28), materials["gun_arms"], thumb_side=-1)
    bpy.context.view_layer.update()
    animate(gun, mag, arm_l, arm_r, grip_world)
    parts = [o for o in (gun, mag, tip, arm_l, arm_r) if o]
    tris = blend.export_glb(MODELS / "guns" / f"{stem}.glb", parts)
    # Shop picture: the gun alone, its right side, barrel to the right.
    for o in (arm_l, arm_r):
        o.hide_render = True
    blend.render_picture(PICTURES / f"{stem}.png", (384, 192), (-1, 0, 0.12))
    print(f"guns: {stem} {spec['name']}: {tris} triangles")


def build_icons(make_materials):
    blend.reset()
    materials = make_materials()
    coin = PartMesh()
    coin.limb(v(0, 0, -0.05), v(0, 0, 0.05), 0.5, 0.5, GOLD, sides=24)
    coin.limb(v(0, 0, 0.05), v(0, 0, 0.07), 0.38, 0.36, GOLD, sides=24)
    coin.limb(v(0, 0, 0.07), v(0, 0, 0.085), 0.24, 0.22, BRASS, sides=24)
    coin.to_object("coin", materials["gun_gold"])
    blend.render_picture(PICTURES / "coin.png", (128, 128), (0.2, -0.5, 1.0))
    blend.reset()
    box = PartMesh()
    box.box((1.0, 0.6, 0.62), v(0, 0, 0), WHITE, bevel=0.05)
    for size in ((0.44, 0.02, 0.14), (0.14, 0.02, 0.44)):
        box.box(size, v(0, -0.305, 0), RED)
    for size in ((0.44, 0.14, 0.02), (0.14, 0.44, 0.02)):
        box.box(size, v(0, 0, 0.315), RED)
    box.box((0.4, 0.06, 0.06), v(0, 0, 0.36), GREY, bevel=0.02)
    box.to_object("health_box", make_materials()["gun_metal"])
    blend.render_picture(PICTURES / "health_box.png", (128, 128), (0.55, -1.0, 0.7))


def main():
    base, norm = paint_atlas()
    table = {"gun_metal": 0.45, "gun_gold": 0.3, "gun_arms": 0.9}
    metallic = {"gun_metal": 0.6, "gun_gold": 0.9, "gun_arms": 0.0}

    def materials():
        return {n: blend.material(n, base, norm, r, metallic[n]) for n, r in table.items()}

    for number, spec in GUNS.items():
        build_gun(f"gun_{number}", spec, materials)
    for number, spec in SPECIAL_GUNS.items():
        build_gun(f"special_{number}", spec, materials)
    build_icons(materials)
    blend.write_materials("guns", {
        n: {"base": base.name, "normal": norm.name, "roughness": r, "tint": [1, 1, 1]}
        for n, r in table.items()})


if __name__ == "__main__":
    main()
