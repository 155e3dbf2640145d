#!/usr/bin/env python3
"""Generate Fireline's shipped sounds and cross-promotion icons.

This script synthesises every sound under assets/sounds (two looping music tracks
and the short effects, as 16-bit mono PCM WAV at 22050 Hz) and draws the icons of
the eight promoted apps under assets/promo (64x64 RGBA PNG frames, plus
apps.json describing the promotion table), using only the Python standard
library. Nothing is downloaded and no outside material is used: every waveform is
computed from oscillators and seeded noise, and every picture from simple shapes,
so the output is the same bytes on every run. The script owns assets/sounds and
assets/promo: it deletes both folders and writes them again, leaving the rest of
assets/ alone.
"""

import json
import math
import random
import shutil
import struct
import wave
import zlib
from pathlib import Path

ASSETS = Path(__file__).resolve().parents[2] / "assets"
SOUNDS = ASSETS / "sounds"
PROMO = ASSETS / "promo"

RATE = 22050
PEAK = 0.89  # headroom below full scale after normalising
TAU = 2.0 * math.pi


# ---------------------------------------------------------------- sound helpers

def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def soft_square(phase):
    # Odd harmonics only up to the 7th: square-like but mellow and free of aliasing.
    return (math.sin(phase) + math.sin(3 * phase) / 3 + math.sin(5 * phase) / 5
            + math.sin(7 * phase) / 7) * 0.8


def triangle(phase):
    x = (phase / TAU) % 1.0
    return 4.0 * x - 1.0 if x < 0.5 else 3.0 - 4.0 * x


def envelope(t, length, attack, release):
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def add_note(buf, start, length, hz, voice, amp, attack=0.01, release=0.05):
    """Mix a note into buf; samples past the end wrap round so loops stay seamless."""
    first = int(round(start * RATE))
    count = int(round(length * RATE))
    size = len(buf)
    for i in range(count):
        t = i / RATE
        buf[(first + i) % size] += amp * envelope(t, length, attack, release) * voice(TAU * hz * t)


def add_sound(buf, start, samples):
    first = int(round(start * RATE))
    size = len(buf)
    for i, value in enumerate(samples):
        buf[(first + i) % size] += value


def low_pass(samples, amount):
    """One-pole low-pass; amount in (0, 1], smaller is darker."""
    out, last = [], 0.0
    for value in samples:
        last += amount * (value - last)
        out.append(last)
    return out


def noise(rng, seconds):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(round(seconds * RATE)))]


def decaying(samples, time_constant):
    return [value * math.exp(-(i / RATE) / time_constant) for i, value in enumerate(samples)]


def fade_edges(samples, seconds=0.003):
    # A few milliseconds of ramp at both ends so one-shot effects never start or stop with a click.
    ramp = min(int(seconds * RATE), len(samples) // 2)
    out = list(samples)
    for i in range(ramp):
        gain = i / ramp
        out[i] *= gain
        out[-1 - i] *= gain
    return out


def sweep_tone(seconds, start_hz, end_hz, voice):
    out, phase = [], 0.0
    count = int(round(seconds * RATE))
    for i in range(count):
        hz = start_hz * (end_hz / start_hz) ** (i / count)
        phase += TAU * hz / RATE
        out.append(voice(phase))
    return out


def mix(*layers):
    size = max(len(layer) for layer in layers)
    out = [0.0] * size
    for layer in layers:
        for i, value in enumerate(layer):
            out[i] += value
    return out


def scaled(samples, gain):
    return [value * gain for value in samples]


def write_wav(path, samples):
    peak = max(abs(value) for value in samples) or 1.0
    gain = PEAK * 32767.0 / peak
    frames = struct.pack("<%dh" % len(samples), *(int(round(value * gain)) for value in samples))
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


# ---------------------------------------------------------------- music

BEAT = 0.5  # 120 beats a minute: four bars of 4/4 fill the 8-second loop exactly


def menu_music():
    buf = silence(16 * BEAT)
    lead = [  # (note, beats) over C - Am - F - G
        (76, 1), (79, 0.5), (84, 0.5), (83, 1), (79, 1),
        (81, 1.5), (79, 0.5), (76, 1), (72, 1),
        (77, 1), (81, 0.5), (84, 0.5), (81, 1), (77, 1),
        (79, 1), (74, 0.5), (77, 0.5), (76, 1), (74, 1),
    ]
    at = 0.0
    for note, beats in lead:
        add_note(buf, at * BEAT, beats * BEAT * 0.95, midi_hz(note), soft_square, 0.22,
                 attack=0.02, release=0.08)
        at += beats
    chords = [(48, 52, 55), (45, 48, 52), (41, 45, 48), (43, 47, 50)]
    for bar, (root, third, fifth) in enumerate(chords):
        for beat, note in enumerate((root, fifth, root + 12, fifth)):
            add_note(buf, (bar * 4 + beat) * BEAT, BEAT * 0.9, midi_hz(note - 12), triangle, 0.35,
                     attack=0.01, release=0.1)
        for note in (root + 12, third + 12, fifth + 12):
            add_note(buf, bar * 4 * BEAT, 4 * BEAT, midi_hz(note), triangle, 0.05,
                     attack=0.4, release=0.6)
    return buf


def kick():
    body = sweep_tone(0.18, 120.0, 45.0, math.sin)
    return [value * math.exp(-(i / RATE) / 0.06) for i, value in enumerate(body)]


def snare(rng):
    hiss = decaying(low_pass(noise(rng, 0.16), 0.6), 0.04)
    tone = decaying(sweep_tone(0.16, 200.0, 160.0, math.sin), 0.03)
    return mix(scaled(hiss, 0.7), scaled(tone, 0.4))


def hat(rng):
    raw = noise(rng, 0.05)
    dark = low_pass(raw, 0.3)
    return decaying([a - b for a, b in zip(raw, dark)], 0.012)


def mission_music():
    rng = random.Random(2024)
    buf = silence(16 * BEAT)
    roots = [45, 45, 41, 40]  # Am - Am - F - E
    step = BEAT / 4
    for bar, root in enumerate(roots):
        for sixteenth in range(16):
            note = root + (12 if sixteenth % 4 == 2 else 0)
            add_note(buf, (bar * 16 + sixteenth) * step, step * 0.8, midi_hz(note - 12),
                     soft_square, 0.22, attack=0.004, release=0.03)
    lead = [  # (note, beats): a low, uneasy line in A minor that leans on G sharp
        (76, 2), (74, 1), (72, 1),
        (71, 1.5), (72, 0.5), (71, 1), (69, 1),
        (77, 2), (76, 1), (72, 1),
        (71, 1), (68, 1), (71, 1), (64, 1),
    ]
    at = 0.0
    for note, beats in lead:
        add_note(buf, at * BEAT, beats * BEAT * 0.9, midi_hz(note - 12), triangle, 0.2,
                 attack=0.03, release=0.12)
        at += beats
    kick_hit = kick()
    for bar in range(4):
        for beat in (0, 2, 3.5 if bar % 2 else 2.75):
            add_sound(buf, (bar * 4 + beat) * BEAT, scaled(kick_hit, 0.8))
        for beat in (1, 3):
            add_sound(buf, (bar * 4 + beat) * BEAT, scaled(snare(rng), 0.5))
        for eighth in range(8):
            add_sound(buf, (bar * 4 + eighth * 0.5) * BEAT, scaled(hat(rng), 0.25 if eighth % 2 else 0.15))
    return buf


# ---------------------------------------------------------------- effects

def click():
    tone = decaying(sweep_tone(0.05, 2400.0, 1800.0, math.sin), 0.008)
    return fade_edges(tone)


def shot(rng, brightness, thump_hz):
    crack = decaying(low_pass(noise(rng, 0.25), brightness), 0.045)
    thump = decaying(sweep_tone(0.25, thump_hz, thump_hz * 0.4, math.sin), 0.05)
    return fade_edges(mix(crack, scaled(thump, 0.6)))


def explosion(rng):
    rumble = decaying(low_pass(low_pass(noise(rng, 1.6), 0.06), 0.2), 0.45)
    blast = decaying(low_pass(noise(rng, 0.3), 0.4), 0.06)
    boom = decaying(sweep_tone(1.6, 70.0, 30.0, math.sin), 0.35)
    return fade_edges(mix(scaled(rumble, 3.0), scaled(blast, 0.8), scaled(boom, 0.7)), 0.01)


def head_shot():
    out = silence(0.3)
    for hz, amp in ((1760.0, 1.0), (2640.0, 0.5), (3520.0, 0.3)):
        for i in range(len(out)):
            t = i / RATE
            out[i] += amp * math.sin(TAU * hz * t) * math.exp(-t / 0.07)
    return fade_edges(out)


def death():
    fall = sweep_tone(0.8, 440.0, 90.0, soft_square)
    return fade_edges([value * envelope(i / RATE, 0.8, 0.01, 0.35) for i, value in enumerate(fall)], 0.01)


def dry_click(rng, seconds, brightness):
    return decaying(low_pass(noise(rng, seconds), brightness), seconds / 8)


def reload(rng):
    out = silence(0.4)
    add_sound(out, 0.02, dry_click(rng, 0.06, 0.7))
    add_sound(out, 0.24, mix(dry_click(rng, 0.08, 0.5), scaled(decaying(sweep_tone(0.08, 900.0, 700.0, math.sin), 0.01), 0.4)))
    return fade_edges(out)


def empty(rng):
    return fade_edges(mix(dry_click(rng, 0.08, 0.9), scaled(decaying(sweep_tone(0.08, 1400.0, 1200.0, math.sin), 0.005), 0.3)))


def footstep(rng):
    scuff = decaying(low_pass(low_pass(noise(rng, 0.12), 0.15), 0.3), 0.03)
    thud = decaying(sweep_tone(0.12, 110.0, 60.0, math.sin), 0.025)
    return fade_edges(mix(scaled(scuff, 2.0), scaled(thud, 0.5)))


def make_sounds():
    rng = random.Random(7)  # one seeded stream, consumed in a fixed order
    sounds = {
        "menu_music.wav": menu_music(),
        "mission_music.wav": mission_music(),
        "click.wav": click(),
        "shot.wav": shot(rng, 0.55, 160.0),
        "explosion.wav": explosion(rng),
        "head_shot.wav": head_shot(),
        "death.wav": death(),
        "reload.wav": reload(rng),
        "empty.wav": empty(rng),
        "footstep.wav": footstep(rng),
        "enemy_shot.wav": shot(rng, 0.35, 110.0),
    }
    SOUNDS.mkdir(parents=True)
    for name, samples in sounds.items():
        write_wav(SOUNDS / name, samples)


# ---------------------------------------------------------------- picture helpers

SIZE = 64


def clamp(value, low=0.0, high=1.0):
    return low if value < low else high if value > high else value


def sd_circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def sd_box(cx, cy, half_w, half_h, radius=0.0, angle=0.0):
    cos_a, sin_a = math.cos(angle), math.sin(angle)

    def distance(x, y):
        dx, dy = x - cx, y - cy
        lx, ly = cos_a * dx + sin_a * dy, -sin_a * dx + cos_a * dy
        qx, qy = abs(lx) - half_w + radius, abs(ly) - half_h + radius
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius
    return distance


def sd_segment(ax, ay, bx, by, thickness):
    def distance(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        h = clamp((px * vx + py * vy) / (vx * vx + vy * vy))
        return math.hypot(px - vx * h, py - vy * h) - thickness / 2
    return distance


def sd_polygon(points):
    def distance(x, y):
        best = float("inf")
        inside = False
        for i, (ax, ay) in enumerate(points):
            bx, by = points[i - 1]
            ex, ey, wx, wy = bx - ax, by - ay, x - ax, y - ay
            h = clamp((wx * ex + wy * ey) / (ex * ex + ey * ey))
            best = min(best, math.hypot(wx - ex * h, wy - ey * h))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return distance


def sd_ellipse_ring(cx, cy, rx, ry, thickness):
    # Approximate distance: good enough for a thin, faint orbit line.
    return lambda x, y: abs(math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * min(rx, ry) - thickness / 2


class Canvas:
    """Straight-alpha RGBA canvas; shapes are signed distance functions, edges anti-aliased."""

    def __init__(self):
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(SIZE * SIZE)]

    def fill(self, distance, colour, clip=None, bounds=(0, 0, SIZE, SIZE)):
        x0, y0, x1, y1 = (int(clamp(v, 0, SIZE)) for v in bounds)
        for y in range(y0, y1):
            for x in range(x0, x1):
                cx, cy = x + 0.5, y + 0.5
                cover = clamp(0.5 - distance(cx, cy))
                if clip is not None and cover > 0.0:
                    cover *= clamp(0.5 - clip(cx, cy))
                if cover > 0.0:
                    rgba = colour(cx, cy) if callable(colour) else colour
                    self.blend(y * SIZE + x, rgba, cover)

    def blend(self, index, rgba, cover):
        dst = self.pixels[index]
        src_a = rgba[3] / 255.0 * cover
        out_a = src_a + dst[3] * (1.0 - src_a)
        if out_a <= 0.0:
            return
        for c in range(3):
            dst[c] = (rgba[c] * src_a + dst[c] * dst[3] * (1.0 - src_a)) / out_a
        dst[3] = out_a

    def png_bytes(self):
        rows = bytearray()
        for y in range(SIZE):
            rows.append(0)  # filter type None
            for x in range(SIZE):
                r, g, b, a = self.pixels[y * SIZE + x]
                rows += bytes((int(round(r)), int(round(g)), int(round(b)), int(round(a * 255.0))))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


TILE = sd_box(32, 32, 30, 30, radius=12)


def tile(base, shade):
    """A rounded square with a top-to-bottom gradient from base to shade; returns the canvas."""
    canvas = Canvas()

    def gradient(_x, y):
        k = y / SIZE
        return tuple(base[c] + (shade[c] - base[c]) * k for c in range(3)) + (255,)
    canvas.fill(TILE, gradient)
    return canvas


def put(canvas, distance, colour, bounds=(0, 0, SIZE, SIZE)):
    canvas.fill(distance, colour, clip=TILE, bounds=bounds)


WHITE = (255, 255, 255, 255)


# ---------------------------------------------------------------- the eight icons

def icon_rivet_rails(_frame):
    canvas = tile((70, 120, 180), (40, 70, 120))
    for y in range(10, 60, 9):
        put(canvas, sd_box(32, y, 18, 2.5, radius=1), (150, 100, 60, 255))
    for x in (22, 42):
        put(canvas, sd_box(x, 32, 2.5, 30), (225, 230, 235, 255))
    return canvas


def icon_quill_orchard(_frame):
    canvas = tile((150, 210, 110), (80, 150, 60))
    put(canvas, sd_box(32, 46, 4, 12), (120, 80, 45, 255))
    put(canvas, sd_circle(32, 26, 16), (40, 120, 50, 255))
    for x, y in ((25, 22), (38, 20), (31, 32), (41, 30), (22, 31)):
        put(canvas, sd_circle(x, y, 3), (220, 50, 45, 255))
    return canvas


def icon_kestrel_post(frame, frames):
    canvas = tile((120, 190, 240), (60, 130, 210))
    phase = frame / frames
    for lane_y, offset, speed in ((18, 0.0, 1), (48, 0.5, 2)):
        x = -12 + ((phase * speed + offset) % 1.0) * 88  # wraps off one edge and back on the other
        for dx, dy, r in ((0, 0, 6), (7, -3, 7), (14, 0, 5)):
            put(canvas, sd_circle(x + dx, lane_y + dy, r), (255, 255, 255, 220))
    bob = 3.0 * math.sin(TAU * phase * 2)
    tilt = 0.12 * math.sin(TAU * phase * 2)
    put(canvas, sd_box(32, 32 + bob, 14, 9, radius=2, angle=tilt), WHITE)
    ax, ay = 32 - 13 * math.cos(tilt), 32 + bob - 8 - 13 * math.sin(tilt)
    bx, by = 32 + 13 * math.cos(tilt), 32 + bob - 8 + 13 * math.sin(tilt)
    mx, my = 32 - 2 * math.sin(tilt), 32 + bob + 1
    flap = (40, 70, 140, 255)
    put(canvas, sd_segment(ax, ay, mx, my, 2), flap)
    put(canvas, sd_segment(mx, my, bx, by, 2), flap)
    put(canvas, sd_box(40 - 4 * math.sin(tilt), 36 + bob + 8 * math.sin(tilt), 3, 3, radius=0.5, angle=tilt),
        (245, 150, 40, 255))
    return canvas


def icon_cobble_stacker(_frame):
    canvas = tile((250, 170, 70), (220, 110, 40))
    for y, x, colour in ((48, 30, (90, 80, 160, 255)), (35, 35, (60, 170, 140, 255)), (22, 29, (230, 70, 90, 255))):
        put(canvas, sd_box(x, y, 13, 6, radius=2), colour)
        put(canvas, sd_box(x - 4, y - 2, 5, 1.2, radius=1), (255, 255, 255, 90))
    return canvas


def icon_brine_lantern(_frame):
    canvas = tile((30, 130, 140), (10, 60, 90))
    put(canvas, sd_polygon([(40, 34), (54, 24), (54, 44)]), (250, 150, 60, 255))
    put(canvas, lambda x, y: math.hypot((x - 30) / 16, (y - 34) / 10) * 10 - 10, (255, 180, 70, 255))
    put(canvas, sd_circle(22, 31, 2), (20, 40, 60, 255))
    for x, y, r in ((16, 16, 3), (24, 10, 2), (46, 12, 2.5)):
        put(canvas, lambda px, py, x=x, y=y, r=r: abs(math.hypot(px - x, py - y) - r) - 0.6, (220, 245, 255, 255))
    return canvas


def icon_ember_quarry(_frame):
    canvas = tile((90, 50, 130), (40, 20, 70))
    outline = [(20, 24), (28, 14), (36, 14), (44, 24), (32, 52)]
    put(canvas, sd_polygon(outline), (90, 220, 230, 255))
    put(canvas, sd_polygon([(20, 24), (28, 14), (32, 24)]), (200, 250, 255, 255))
    put(canvas, sd_polygon([(32, 24), (44, 24), (32, 52)]), (50, 160, 190, 255))
    for x, y in ((48, 44), (14, 46), (50, 14)):
        put(canvas, sd_circle(x, y, 2), (255, 170, 60, 255))
    return canvas


def icon_moss_letters(_frame):
    canvas = tile((110, 160, 80), (60, 110, 50))
    put(canvas, sd_box(32, 32, 18, 18, radius=5), (250, 248, 235, 255))
    ink = (60, 110, 50, 255)
    put(canvas, sd_segment(24, 44, 32, 20, 4), ink)
    put(canvas, sd_segment(32, 20, 40, 44, 4), ink)
    put(canvas, sd_segment(27, 36, 37, 36, 3.5), ink)
    return canvas


def icon_pebble_orbit(frame, frames):
    canvas = tile((30, 40, 90), (10, 15, 40))
    stars = random.Random(85)
    for _ in range(10):
        put(canvas, sd_circle(stars.uniform(6, 58), stars.uniform(6, 58), 0.8), (255, 255, 220, 255))
    angle = TAU * frame / frames
    moon_x, moon_y = 32 + 22 * math.cos(angle), 32 + 8 * math.sin(angle)
    moon = sd_circle(moon_x, moon_y, 4.5)
    moon_bounds = (moon_x - 6, moon_y - 6, moon_x + 7, moon_y + 7)
    grey = (210, 210, 220, 255)
    put(canvas, sd_ellipse_ring(32, 32, 22, 8, 0.8), (160, 180, 255, 120))
    if math.sin(angle) < 0:  # far side of the orbit: the planet hides the moon
        put(canvas, moon, grey, moon_bounds)
    put(canvas, sd_circle(32, 32, 12), (240, 140, 70, 255))
    put(canvas, sd_box(32, 29, 11, 1.2, radius=1), (255, 190, 120, 255))
    if math.sin(angle) >= 0:
        put(canvas, moon, grey, moon_bounds)
    return canvas


# Rows in promotion order; the two animated rows live in a folder of their own.
APPS = [
    ("Rivet Rails", "RIVETRAILS", "rivetrails", 1, icon_rivet_rails),
    ("Quill Orchard", "QUILLORCHARD", "quillorchard", 1, icon_quill_orchard),
    ("Kestrel Post", "KESTRELPOST", "kestrelpost", 68, icon_kestrel_post),
    ("Cobble Stacker", "COBBLESTACKER", "cobblestacker", 1, icon_cobble_stacker),
    ("Brine Lantern", "BRINELANTERN", "brinelantern", 1, icon_brine_lantern),
    ("Ember Quarry", "EMBERQUARRY", "emberquarry", 1, icon_ember_quarry),
    ("Moss Letters", "MOSSLETTERS", "mossletters", 1, icon_moss_letters),
    ("Pebble Orbit", "PEBBLEORBIT", "pebbleorbit", 85, icon_pebble_orbit),
]


def make_promo():
    PROMO.mkdir(parents=True)
    table = []
    for row, (name, tag, slug, frames, draw) in enumerate(APPS):
        if frames > 1:
            (PROMO / slug).mkdir()
            prefix = "promo/%s/%s_" % (slug, slug)
            pictures = [draw(frame, frames) for frame in range(frames)]
        else:
            prefix = "promo/" + slug
            pictures = [draw(0)]
        for number, picture in enumerate(pictures, start=1):
            (ASSETS / ("%s%03d.png" % (prefix, number))).write_bytes(picture.png_bytes())
        table.append({
            "name": name,
            "tag": tag,
            "prefix": prefix,
            "frames": frames,
            "android_url": "market://details?id=net.fireline." + slug,
            "ios_url": "" if row == 2 else "https://apps.example.invalid/app/" + slug,
        })
    (PROMO / "apps.json").write_text(json.dumps(table, indent=2) + "\n", encoding="utf-8")


def main():
    for owned in (SOUNDS, PROMO):
        if owned.exists():
            shutil.rmtree(owned)
    make_sounds()
    make_promo()
    files = sorted(p for p in (*SOUNDS.rglob("*"), *PROMO.rglob("*")) if p.is_file())
    total = sum(p.stat().st_size for p in files)
    wavs = sum(1 for p in files if p.suffix == ".wav")
    pngs = sum(1 for p in files if p.suffix == ".png")
    print("sounds: %d WAV files in %s" % (wavs, SOUNDS.relative_to(ASSETS.parent)))
    print("promo:  %d PNG files and apps.json in %s" % (pngs, PROMO.relative_to(ASSETS.parent)))
    print("total:  %d files, %d bytes" % (len(files), total))


if __name__ == "__main__":
    main()
