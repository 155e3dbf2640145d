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
# returns the muzzle point, the magazine's origin (or None) and the right and left hands' holds.

def barrel(g, y0, y1, z, r, tile=STEEL, sides=8):
    g.limb(v(0, y0, z), v(0, y1, z), r, r, tile, sides=sides)


def scope(g, y, z, length=0.24, r=0.02):
    g.limb(v(0, y + length / 2, z), v(0, y - length / 2, z), r, r * 1.15, BLACK, sides=10)
    g.limb(v(0, y - length / 2, z), v(0, y - length / 2 - 0.005, z), r * 1.05, r * 1.05, LENS, sides=10)
    for dy in (-0.05, 0.05):
        g.box((0.02, 0.02, 0.03), v(0, y + dy, z - r - 0.01), BLACK)


GRIP_TILT = rx(-14)
FINGER = 0.0095  # a gloved finger's radius


class Hold:
    """How a hand closes round what it holds: the middle of the held bar (a grip, a handguard),
    the bar's axis (the index finger on its + end), the side the palm lies on, the bar's half
    thickness towards the palm and across, and where the wrist is from the middle."""

    def __init__(self, point, axis, palm, half, wrist):
        self.point, self.axis, self.palm, self.wrist = point, axis.normalized(), palm.normalized(), wrist
        self.radii = (half[0] + FINGER, half[1] + FINGER)


def grip_hold(centre, tilt, half):
    """The firing hand on a pistol grip: palm on its right side, the fingers round its front."""
    return Hold(centre, tilt @ v(0, 0, 1), v(-1, 0.35, 0), half, v(-0.012, 0.055, -0.06))


def support_under(point, half):
    """The left hand under a bar along the barrel (handguard, pump): palm below, thumb on the left."""
    return Hold(point, v(0, 1, 0), v(0.35, 0, -1), half, v(0.03, 0.06, -0.07))


def support_upright(point, half):
    """The left hand on an upright foregrip: palm on its left side, the fingers round its front."""
    return Hold(point, v(0, 0, -1), v(1, 0, 0), half, v(0.03, 0.05, -0.07))


def support_cupping(grip):
    """A pistol's support hand, closed round the foot of the grip under the firing hand."""
    return Hold(grip.point - grip.axis * 0.055 + v(0.004, -0.004, 0), -grip.axis, v(1, 0.2, 0), (0.022, 0.03),
                v(0.05, 0.05, -0.05))


PISTOL_GRIP = grip_hold(v(0, 0.012, -0.025), GRIP_TILT, (0.014, 0.0225))
RIFLE_GRIP = grip_hold(v(0, 0.012, -0.035), GRIP_TILT, (0.014, 0.0225))


def pistol_grip(g, tile, z=0.0):
    g.box((0.028, 0.045, 0.1), v(0, 0.012, z - 0.035), tile, bevel=0.006, rotation=GRIP_TILT)
    g.box((0.008, 0.05, 0.006), v(0, -0.035, z - 0.02), BLACK)  # trigger guard
    g.box((0.008, 0.006, 0.022), v(0, -0.058, z - 0.01), BLACK)
    g.box((0.005, 0.01, 0.02), v(0, -0.03, z - 0.005), STEEL)  # trigger


def trigger_housing(g, bottom, tile):
    """The lower receiver under a long gun's body, down to the grip and the trigger guard, the
    trigger showing below it."""
    top, low = bottom + 0.003, -0.002
    g.box((0.036, 0.075, top - low), v(0, -0.022, (top + low) / 2), tile, bevel=0.003)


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
        return v(0, -0.155, 0.045), mag_at, PISTOL_GRIP, support_upright(v(0, -0.11, -0.01), (0.01, 0.0125))
    return v(0, -0.155, 0.045), mag_at, PISTOL_GRIP, support_cupping(PISTOL_GRIP)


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
    grip = grip_hold(v(0, 0.032, -0.022), rx(-20), (0.015, 0.025))
    return v(0, -0.21, 0.048), None, grip, support_cupping(grip)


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
    trigger_housing(g, 0.06 - h / 2, body)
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
        m.box((0.09, 0.11, 0.11), mag_at + v(0.02, 0, -0.05), s.get("mag_tile", OLIVE), bevel=0.01)
    elif mag == "belt_box":
        m.box((0.1, 0.12, 0.12), mag_at + v(0.03, 0.01, -0.07), OLIVE, bevel=0.012)
        m.box((0.05, 0.03, 0.03), mag_at + v(0.03, 0.01, 0.0), BRASS)
    else:
        mag_at = None
    if s.get("foregrip"):
        left = support_upright(v(0, y_front - hl * 0.5, 0.0), (0.012, 0.015))
    else:
        left = support_under(v(0, y_front - hl * 0.5, 0.06), (0.028, h * 0.4))
    return muzzle, mag_at, RIFLE_GRIP, left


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
    trigger_housing(g, 0.025, body)
    g.ball(v(0, -0.655, 0.094), (0.005, 0.005, 0.006), BRASS, segments=(6, 4))
    return v(0, -0.66, 0.075), None, RIFLE_GRIP, support_under(v(0, -0.32, 0.045), (0.027, 0.025))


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

def arm(name, hold, place, elbow, material):
    """A gloved hand closed round `hold` (in grip coordinates, the gun's grip at `place`): palm,
    four curled fingers and a thumb, the glove's cuff, and a sleeve running back to `elbow` (out
    of view). The node's origin is the wrist."""
    p = PartMesh()
    c, axis, rp, rf = place + hold.point, hold.axis, *hold.radii
    palm = (hold.palm - axis * hold.palm.dot(axis)).normalized()
    front = axis.cross(palm)  # where the fingers wrap to first

    def around(degrees, along, out=0.0):
        a = math.radians(degrees)
        return c + axis * along + palm * ((rp + out) * math.cos(a)) + front * ((rf + out) * math.sin(a))

    turn = Matrix((front, palm, axis)).transposed()  # box x across the palm, y out of it, z along the bar
    heel = c + palm * (rp + 0.012) + front * -0.012 + axis * -0.004
    p.box((0.07, 0.024, 0.088), heel, GLOVE, bevel=0.008, rotation=turn)
    for along, reach, r in ((0.03, 215, FINGER), (0.009, 225, FINGER), (-0.012, 215, FINGER),
                            (-0.032, 195, FINGER * 0.88)):
        joints = [around(a, along) for a in (25, 95, 160, reach)]
        for k in range(3):
            p.limb(joints[k], joints[k + 1], r * (1 - 0.05 * k), r * (0.95 - 0.05 * k), GLOVE, sides=6)
        p.ball(joints[0], (r * 1.1, r * 1.1, r * 1.1), GLOVE, segments=(6, 4))  # knuckle
    # The thumb, from the heel of the hand round the back of the bar and along its far side.
    thumb = [heel + axis * 0.03 + front * -0.02, around(-95, 0.04, 0.004), around(-165, 0.035, 0.002) + front * 0.012]
    for k in range(2):
        p.limb(thumb[k], thumb[k + 1], 0.011, 0.01, GLOVE, sides=6)
    wrist = c + hold.wrist
    toward_elbow = (elbow - wrist).normalized()
    p.limb(heel, wrist, 0.026, 0.03, GLOVE, sides=8)
    p.limb(wrist - toward_elbow * 0.01, wrist + toward_elbow * 0.05, 0.035, 0.038, GLOVE, sides=8)  # cuff
    p.limb(wrist + toward_elbow * 0.045, wrist + toward_elbow * 0.065, 0.043, 0.043, SLEEVE, sides=8)  # hem
    p.limb(wrist + toward_elbow * 0.05, elbow, 0.04, 0.05, SLEEVE, sides=8)
    return p.to_object(name, material, origin=wrist)


# ---------------------------------------------------------------- clips

def pulse(t, a, b, c, d):
    """0 before a, rises to 1 by b, holds, falls back to 0 from c to d."""
    return smooth((t - a) / (b - a)) * (1.0 - smooth((t - c) / (d - c)))


def along_path(t, keys):
    """Where something is at clip time `t` along places keyed as [(time, place)], easing from
    each place to the next."""
    if t <= keys[0][0]:
        return keys[0][1]
    for (t0, p0), (t1, p1) in zip(keys, keys[1:]):
        if t <= t1:
            return p0.lerp(p1, smooth((t - t0) / (t1 - t0)))
    return keys[-1][1]


BELT = v(0.08, 0.16, -0.32)  # where the left hand finds a fresh magazine, out of view
SEATED, HELD_FROM, DROPPED = 0.66, 0.4, 0.22  # clip times of the magazine's way


def reload_tilt(t):
    """The gun's turn about its grip while reloading: up and over to show its side."""
    tilt = pulse(t, 0.0, 0.18, 0.78, 1.0)
    return Matrix.Translation(v(0.05, -0.03, 0.02) * tilt) @ \
        Euler((math.radians(-10 * tilt), math.radians(18 * tilt), math.radians(6 * tilt))).to_matrix().to_4x4()


def reload_hand(t, seat):
    """The left hand's offset: with a magazine (`seat`: the offset that puts the hand on the
    seated magazine) down to the belt, back with a fresh one, a push to seat it and back to the
    gun; without one, two reaches under the gun to load it round by round."""
    if seat is None:
        return v(0.0, 0.1, -0.06) * (pulse(t, 0.15, 0.3, 0.4, 0.5) + pulse(t, 0.45, 0.55, 0.62, 0.75))
    zero = v(0, 0, 0)
    return along_path(t, [(0.12, zero), (0.26, BELT), (HELD_FROM, BELT), (0.58, seat + v(0, 0, -0.07)),
                          (SEATED, seat), (0.7, seat), (0.86, zero)])


def magazine_place(t, seat, move, gun_rest, mag_rest, mag_world):
    """The magazine's local matrix: it slides out of the gun and falls away, then a fresh one
    rides in the left hand until it is seated."""
    if t < DROPPED:
        return Matrix.Translation(v(0, 0, -0.07) * smooth((t - 0.14) / (DROPPED - 0.14))) @ mag_rest
    if t < HELD_FROM:
        fall = t - DROPPED
        return Matrix.Translation(v(0, 0.02 * fall, -0.07 - 3.0 * fall * fall)) @ mag_rest @ rx(-60 * fall).to_4x4()
    if t < SEATED:
        held = Matrix.Translation(reload_hand(t, seat) - seat) @ move @ mag_world
        return (move @ gun_rest).inverted() @ held
    return mag_rest


def raise_pose(t):
    k = 1.0 - smooth(t / 0.3)
    return Matrix.Translation(v(-0.02, 0.06, -0.22) * k) @ rx(-40 * k).to_4x4()


def animate(gun, mag, arm_l, arm_r, grip_world, seat):
    rest = {o: o.matrix_world.copy() for o in (gun, arm_l, arm_r)}
    mag_rest = mag.matrix_basis.copy() if mag else None
    mag_world = mag.matrix_world.copy() if mag else None
    about_grip = lambda m: Matrix.Translation(grip_world) @ m @ Matrix.Translation(-grip_world)
    for clip, length in (("reload", 1.0), ("raise", 0.3)):
        actions = {}
        for o in (gun, arm_l, arm_r) + ((mag,) if mag else ()):
            o.animation_data_create().action = actions.setdefault(o, bpy.data.actions.new(f"{clip}_{o.name}"))
        for f in range(round(length * blend.FPS) + 1):
            t = f / blend.FPS
            if clip == "reload":
                move, hand_off = about_grip(reload_tilt(t)), reload_hand(t, seat)
            else:
                move, hand_off = about_grip(raise_pose(t)), v(0, 0, 0)
            blend.key_transform(gun, f, move @ rest[gun])
            blend.key_transform(arm_r, f, move @ rest[arm_r])
            blend.key_transform(arm_l, f, Matrix.Translation(hand_off) @ move @ rest[arm_l])
            if mag:
                place = magazine_place(t, seat, move, rest[gun], mag_rest, mag_world) if clip == "reload" else mag_rest
                blend.key_transform(mag, f, place)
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
    muzzle, mag_at, hold_r, hold_l = KINDS[spec["kind"]](g, m, spec)
    grip_world = HOLD[spec["hold"]]
    gun = g.to_object("gun", body_mat)
    gun.location = grip_world
    mag = None
    if mag_at is not None:
        mag = m.to_object("magazine", body_mat, parent=gun, origin=mag_at)
    else:
        m.bm.free()
    bpy.context.view_layer.update()
    loose = blend.loose_parts([o for o in (gun, mag) if o])
    if loose:
        raise RuntimeError(f"{stem}: parts float free of the gun at {[tuple(round(x, 3) for x in c) for c in loose]}")
    tip = bpy.data.objects.new("muzzle", None)
    bpy.context.scene.collection.objects.link(tip)
    tip.parent, tip.location = gun, muzzle
    tip.empty_display_size = 0.02
    right, left = grip_world + hold_r.point, grip_world + hold_l.point
    arm_r = arm("arm.R", hold_r, grip_world, right + v(-0.08, 0.34, -0.3), materials["gun_arms"])
    arm_l = arm("arm.L", hold_l, grip_world, left + v(0.2, 0.4, -0.28), materials["gun_arms"])
    bpy.context.view_layer.update()
    seat = None
    if mag:
        corners = [mag.matrix_world @ Vector(c) for c in mag.bound_box]
        seat = sum(corners, Vector()) / len(corners) - left
    animate(gun, mag, arm_l, arm_r, grip_world, seat)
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
