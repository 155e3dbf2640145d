#!/usr/bin/env python3
"""Generate Fireline's sound effects: assets/sounds/*.wav, 16-bit mono PCM at 44100 Hz.

Every effect is synthesised here from seeded noise, sines and struck-object modes; nothing is
recorded or taken from elsewhere. Each clip is brought to the loudness of its mix group (loudest
50 ms, in dBFS), so the mix follows the art direction by construction: gunfire and explosions on
top, impacts and mechanics below, footsteps lower, the interface quietest. The script owns
assets/sounds: it deletes the folder and writes it again, then prints each clip's figures and
fails if one clips. docs/assets.md lists the clips and what plays them.
"""

import shutil
import sys
from dataclasses import dataclass
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))
import synth as s  # noqa: E402
from asset_paths import SOUNDS  # noqa: E402

# Loudest 50 ms of a clip, dBFS, per mix group; the music generator's level sits below these.
LOUDNESS = {
    "explosion": -8.0,
    "gunfire": -10.0,
    "voice": -15.0,
    "impact": -18.0,
    "feedback": -18.0,
    "mechanics": -19.0,
    "footsteps": -22.0,
    "interface": -28.0,
}


# ---------------------------------------------------------------- gunfire

@dataclass
class Gun:
    """The parts of one report: blast, supersonic crack, low thump, action click, room tail."""
    length: float
    blast_tau: float            # seconds the muzzle blast takes to fall by e
    blast_hz: float             # its brightness (low-pass cut-off)
    thump: tuple = (140, 60)    # the low body of the report, gliding from and to (Hz)
    thump_tau: float = 0.04
    crack: float = 0.0          # strength of the supersonic crack (rifle rounds)
    tail: float = 0.5           # seconds of room answer
    tail_tau: float = 0.15
    tail_hz: float = 5000
    drive: float = 2.5          # soft clipping: how squashed and dense the peak is
    ring: tuple = None          # (Hz, decay, gain) of a ringing frame (a revolver's cylinder)
    action: tuple = None        # (seconds, Hz, gain) of the mechanism cycling after the shot
    echoes: tuple = ()          # (seconds, gain) of far walls answering


def gunshot(rng, g):
    n = s.samples(g.length)
    out = np.zeros(n)
    blast = s.lowpass(s.white(rng, g.length), g.blast_hz, order=1) * s.decay(g.length, g.blast_tau, 0.0003)
    s.place(out, 0, blast)
    thump = s.sine_sweep(g.length, g.thump[0], g.thump[1], curve=2.0) * s.decay(g.length, g.thump_tau, 0.001)
    s.place(out, 0, thump, 0.6)
    if g.crack:
        # The bullet's N-wave: a millisecond of bright pressure ahead of the blast.
        crack = s.highpass(s.white(rng, 0.004), 2500) * s.decay(0.004, 0.0008, 0.0001)
        s.place(out, 0, crack, g.crack)
    if g.ring:
        hz, tau, gain = g.ring
        s.place(out, 0.001, s.modes(0.4, [hz, hz * 1.51, hz * 2.23], [tau, tau * 0.6, tau * 0.4], [1, 0.5, 0.3], rng),
                gain)
    if g.action:
        at, hz, gain = g.action
        s.place(out, at, metal_click(rng, hz, 0.02), gain)
    dry = s.saturate(out / np.max(np.abs(out)), g.drive)
    room = s.reverb_ir(rng, g.tail, g.tail_tau, g.tail_hz, predelay=0.008)
    wet = s.convolve(dry, room)[:n]
    for at, gain in g.echoes:  # far walls answering: a delayed, darker copy
        s.place(wet, at, s.lowpass(dry, 2500), gain)
    return s.fade_edges(dry + 0.35 * wet, fade_out=0.05)


GUNS = {
    "shot_pistol": Gun(0.5, blast_tau=0.008, blast_hz=6000, thump=(190, 80), thump_tau=0.03, crack=0.6,
                       tail=0.45, tail_tau=0.09, tail_hz=6000, action=(0.035, 3400, 0.12)),
    "shot_revolver": Gun(0.9, blast_tau=0.016, blast_hz=4200, thump=(130, 52), thump_tau=0.06, crack=0.5,
                         tail=0.8, tail_tau=0.17, tail_hz=4500, drive=3.0, ring=(2650, 0.08, 0.12)),
    "shot_smg": Gun(0.35, blast_tau=0.006, blast_hz=7000, thump=(210, 95), thump_tau=0.02, crack=0.4,
                    tail=0.3, tail_tau=0.06, tail_hz=6500, drive=2.0, action=(0.02, 4200, 0.15)),
    "shot_rifle": Gun(0.7, blast_tau=0.011, blast_hz=7500, thump=(150, 60), thump_tau=0.045, crack=1.0,
                      tail=0.65, tail_tau=0.14, tail_hz=5500, drive=2.8),
    "shot_battle_rifle": Gun(1.0, blast_tau=0.015, blast_hz=6000, thump=(115, 46), thump_tau=0.07, crack=1.1,
                             tail=0.95, tail_tau=0.2, tail_hz=5000, drive=3.2),
    "shot_shotgun": Gun(1.0, blast_tau=0.028, blast_hz=3000, thump=(95, 38), thump_tau=0.09,
                        tail=0.95, tail_tau=0.22, tail_hz=3500, drive=3.5),
    "shot_sniper": Gun(2.0, blast_tau=0.013, blast_hz=7000, thump=(105, 40), thump_tau=0.08, crack=1.6,
                       tail=1.9, tail_tau=0.45, tail_hz=4500, drive=3.0, echoes=((0.28, 0.25), (0.65, 0.12))),
    "shot_machine_gun": Gun(0.6, blast_tau=0.011, blast_hz=6500, thump=(125, 50), thump_tau=0.05, crack=0.9,
                            tail=0.55, tail_tau=0.11, tail_hz=5000, drive=3.0, action=(0.03, 2600, 0.1)),
}


# ---------------------------------------------------------------- mechanics

def metal_click(rng, hz, length=0.03, hardness=1.0):
    """A small steel part striking another: a noise tick through a few bright, fast modes."""
    tick = s.highpass(s.white(rng, 0.002), 1500) * hardness
    ring = s.modes(length, [hz, hz * 1.47, hz * 2.09, hz * 2.87], [length / 3, length / 4, length / 6, length / 8],
                   [1.0, 0.6, 0.4, 0.25], rng)
    out = np.zeros(s.samples(length))
    s.place(out, 0, tick, 0.8)
    return s.place(out, 0, ring, 0.6)


def slide(rng, length, low, high, grit=0.0):
    """Metal sliding on metal (a slide, a magazine, a pump): band noise swelling and stopping."""
    body = s.bandpass(s.white(rng, length), low, high) * s.adsr(length, length * 0.3, length * 0.4, 0.6, length * 0.3)
    if grit:
        body += grit * s.grains(rng, length, 12, 0.003, low, high * 1.5)
    return body


def thunk(rng, hz, tau):
    """A heavier part seating home: a low knock under the click."""
    return s.modes(tau * 4, [hz, hz * 1.8, hz * 2.7], [tau, tau * 0.6, tau * 0.4], [1, 0.4, 0.2], rng)


def mechanics(rng, length, events):
    out = np.zeros(s.samples(length))
    for at, sound, gain in events:
        s.place(out, at, sound, gain)
    room = s.reverb_ir(rng, 0.25, 0.04, 5000, predelay=0.003)
    return s.fade_edges(out + 0.15 * s.convolve(out, room)[: out.size])


def reload_pistol(rng):
    return mechanics(rng, 0.95, [
        (0.03, metal_click(rng, 3100), 0.7),                       # magazine release
        (0.07, slide(rng, 0.12, 800, 3500), 0.25),                 # magazine out
        (0.42, slide(rng, 0.06, 700, 3000), 0.3),                  # new magazine in
        (0.48, s.mix(thunk(rng, 420, 0.012), metal_click(rng, 2700)), 0.9),
        (0.68, slide(rng, 0.07, 1200, 5000, grit=0.3), 0.4),       # slide back
        (0.76, s.mix(metal_click(rng, 3600, hardness=1.3), thunk(rng, 520, 0.01)), 1.0),  # slide home
    ])


def reload_rifle(rng):
    return mechanics(rng, 1.0, [
        (0.03, metal_click(rng, 2500), 0.6),
        (0.06, slide(rng, 0.16, 600, 3000), 0.3),
        (0.46, slide(rng, 0.08, 500, 2500), 0.3),
        (0.54, s.mix(thunk(rng, 300, 0.015), metal_click(rng, 2200)), 1.0),  # magazine seated
        (0.74, slide(rng, 0.08, 1000, 4500, grit=0.4), 0.45),          # charging handle back
        (0.83, s.mix(metal_click(rng, 3000, 0.04, 1.4), thunk(rng, 450, 0.012)), 1.0),  # bolt forward
    ])


def reload_shotgun(rng):
    events = []
    for k, at in enumerate((0.05, 0.3)):  # two shells pushed into the tube
        events += [(at, slide(rng, 0.05, 900, 3500), 0.3), (at + 0.05, metal_click(rng, 2900 + 150 * k), 0.7)]
    events += [
        (0.62, slide(rng, 0.1, 500, 2500, grit=0.5), 0.6),            # pump back
        (0.72, s.mix(thunk(rng, 260, 0.018), metal_click(rng, 1900)), 0.9),
        (0.8, slide(rng, 0.08, 500, 2500, grit=0.5), 0.55),           # pump forward
        (0.88, s.mix(thunk(rng, 300, 0.02), metal_click(rng, 2100, 0.04, 1.3)), 1.0),
    ]
    return mechanics(rng, 1.0, events)


def reload_machine_gun(rng):
    events = [
        (0.03, metal_click(rng, 1900, 0.04), 0.7),                    # feed cover open
        (0.05, thunk(rng, 220, 0.02), 0.5),
    ]
    for k in range(7):  # the belt laid in, link by link
        events.append((0.22 + 0.035 * k + rng.uniform(0, 0.01), metal_click(rng, 3800 + rng.uniform(-400, 400), 0.015),
                       0.35))
    events += [
        (0.6, s.mix(thunk(rng, 180, 0.025), metal_click(rng, 1700, 0.05, 1.3)), 1.0),  # cover slammed
        (0.8, slide(rng, 0.08, 800, 4000, grit=0.4), 0.4),
        (0.89, s.mix(metal_click(rng, 2600, 0.04, 1.3), thunk(rng, 380, 0.012)), 0.9),
    ]
    return mechanics(rng, 1.05, events)


def empty_click(rng):
    # The hammer falling on nothing: one dry, small click and no report.
    out = np.zeros(s.samples(0.15))
    s.place(out, 0, metal_click(rng, 3300, 0.03, 1.2))
    s.place(out, 0.002, thunk(rng, 800, 0.006), 0.3)
    return s.fade_edges(out)


# ---------------------------------------------------------------- footsteps and impacts

def footstep(rng, surface):
    length = 0.3
    out = np.zeros(s.samples(length))
    if surface == "dirt":
        # Grit crunching under a sole: many small grains and a soft, low thud.
        s.place(out, 0.0, s.grains(rng, 0.12, 60, 0.004, 900, 5000, spread_tau=0.03), 0.5)
        s.place(out, 0.0, s.lowpass(s.white(rng, 0.1), 600) * s.decay(0.1, 0.025, 0.004), 0.6)
        s.place(out, 0.0, s.sine_sweep(0.1, 95, 55) * s.decay(0.1, 0.02, 0.003), 0.5)
    elif surface == "concrete":
        # Heel then toe: two hard ticks, a scuff, and the slap of a bare room.
        heel = s.bandpass(s.white(rng, 0.02), 600, 7000) * s.decay(0.02, 0.004, 0.0003)
        s.place(out, 0.0, heel, 1.0)
        s.place(out, 0.045 + rng.uniform(0, 0.015), heel * 0.5)
        s.place(out, 0.0, s.sine_sweep(0.08, 140, 80) * s.decay(0.08, 0.015, 0.001), 0.5)
        s.place(out, 0.05, s.bandpass(s.white(rng, 0.06), 2000, 8000) * s.adsr(0.06, 0.01, 0.02, 0.4, 0.03), 0.12)
        out += 0.25 * s.convolve(out, s.reverb_ir(rng, 0.25, 0.05, 6000, predelay=0.006))[: out.size]
    else:  # wood: a hollow board answering the heel
        knock = s.modes(0.25, np.array([170, 390, 820, 1500]) * rng.uniform(0.92, 1.08),
                        [0.05, 0.035, 0.02, 0.012], [1, 0.6, 0.35, 0.2], rng)
        s.place(out, 0.0, s.bandpass(s.white(rng, 0.01), 400, 4000) * s.decay(0.01, 0.003), 0.7)
        s.place(out, 0.002, knock, 0.8)
        s.place(out, 0.05 + rng.uniform(0, 0.015), knock * 0.35)
        if rng.uniform() < 0.6:  # an old board creaks now and then
            creak = s.pulse_train(0.08, 420, 380) * s.adsr(0.08, 0.02, 0.03, 0.5, 0.03)
            s.place(out, 0.09, s.bandpass(creak, 600, 3000), 0.06)
    return s.fade_edges(out)


def impact(rng, surface):
    if surface == "stone":
        # A bullet on plaster or stone: a sharp crack, then crumbs and dust falling.
        length = 0.45
        out = np.zeros(s.samples(length))
        s.place(out, 0, s.highpass(s.white(rng, 0.01), 1200) * s.decay(0.01, 0.002, 0.0002), 1.0)
        s.place(out, 0, s.sine_sweep(0.05, 600, 200) * s.decay(0.05, 0.008), 0.4)
        s.place(out, 0.005, s.grains(rng, 0.3, 40, 0.006, 1500, 7000, spread_tau=0.07), 0.35)
        s.place(out, 0.01, s.bandpass(s.white(rng, 0.3), 2000, 9000) * s.decay(0.3, 0.08, 0.01), 0.06)
    elif surface == "metal":
        # A ping: the struck sheet's inharmonic modes ringing out.
        length = 0.6
        out = np.zeros(s.samples(length))
        base = rng.uniform(1100, 1500)
        ring = s.modes(length, base * np.array([1.0, 2.32, 3.41, 4.93, 6.7]), [0.18, 0.12, 0.08, 0.05, 0.03],
                       [1.0, 0.7, 0.5, 0.35, 0.2], rng)
        s.place(out, 0, s.highpass(s.white(rng, 0.006), 2000) * s.decay(0.006, 0.0015), 0.9)
        s.place(out, 0.0005, ring, 0.5)
    else:  # body: a dull, wet thud and no ring
        length = 0.3
        out = np.zeros(s.samples(length))
        s.place(out, 0, s.sine_sweep(0.12, 120, 60) * s.decay(0.12, 0.03, 0.001), 1.0)
        s.place(out, 0, s.lowpass(s.white(rng, 0.1), 1400, order=3) * s.decay(0.1, 0.02, 0.0008), 0.8)
        s.place(out, 0.004, s.bandpass(s.white(rng, 0.05), 300, 2500) * s.decay(0.05, 0.012), 0.25)
    return s.fade_edges(out)


# ---------------------------------------------------------------- explosion

def explosion(rng):
    # Length stays 1.6 s: the missions time their clean-up by the end of this sound.
    length = 1.6
    n = s.samples(length)
    out = np.zeros(n)
    blast = s.lowpass(s.white(rng, 0.4), 5000, order=1) * s.decay(0.4, 0.05, 0.0008)
    s.place(out, 0, blast, 1.0)
    boom = s.sine_sweep(length, 70, 24, curve=2.0) * s.decay(length, 0.35, 0.004)
    s.place(out, 0, boom, 1.1)
    rumble_env = s.decay(length, 0.55, 0.03) * (1 + 0.35 * s.lowpass(rng.standard_normal(n), 6) * 10)
    rumble = s.lowpass(s.white(rng, length), 110, order=3) * np.clip(rumble_env, 0, None)
    s.place(out, 0, rumble, 4.0)
    s.place(out, 0.05, s.grains(rng, 1.2, 70, 0.01, 600, 6000, spread_tau=0.35), 0.25)  # debris
    dry = s.saturate(out / np.max(np.abs(out)), 4.0)
    tail = s.convolve(dry, s.reverb_ir(rng, 1.5, 0.4, 2500, predelay=0.02))[:n]
    mixed = dry + 0.5 * tail
    mixed = s.saturate(mixed / np.max(np.abs(mixed)), 2.0)  # the tail must not poke through the blast's peak
    fade = np.clip((length - s.timeline(length)) / 0.5, 0, 1) ** 2  # the tail dies out by the end
    return s.fade_edges(mixed * fade)


# ---------------------------------------------------------------- people

def vowel(x, formants):
    for hz, q, gain in formants:
        x = s.peak(x, hz, q, gain)
    return s.lowpass(x, 3500)


def grunt(rng, length, hz, formants, breath=0.3):
    voiced = s.pulse_train(length, hz, hz * 0.75, rng, jitter=0.02)
    noise = s.bandpass(s.white(rng, length), 400, 3000) * breath
    return vowel(voiced + noise, formants) * s.adsr(length, 0.02, length * 0.3, 0.6, length * 0.5)


def death(rng):
    out = np.zeros(s.samples(0.95))
    s.place(out, 0, grunt(rng, 0.38, 140, [(600, 4, 14), (1000, 5, 10), (2400, 6, 6)]), 0.5)
    s.place(out, 0.5, impact(rng, "body"), 1.0)        # the body meets the ground
    s.place(out, 0.56, s.grains(rng, 0.2, 14, 0.006, 1500, 6000, 0.05), 0.3)  # kit rattling
    return s.fade_edges(out)


def hurt(rng):
    out = np.zeros(s.samples(0.4))
    s.place(out, 0, impact(rng, "body"), 0.8)
    s.place(out, 0.03, grunt(rng, 0.22, 165, [(500, 4, 12), (1500, 5, 8), (2500, 6, 5)]), 0.45)
    return s.fade_edges(out)


def head_shot(rng):
    # A helmet or skull hit: a bright crack with a short ring, over a body thud.
    out = np.zeros(s.samples(0.5))
    s.place(out, 0, impact(rng, "body"), 0.7)
    s.place(out, 0, s.highpass(s.white(rng, 0.004), 2500) * s.decay(0.004, 0.001), 1.0)
    s.place(out, 0.001, s.modes(0.45, [1850, 2940, 4310], [0.09, 0.06, 0.04], [1, 0.6, 0.4], rng), 0.35)
    return s.fade_edges(out)


# ---------------------------------------------------------------- feedback and interface

def tick(hz, length, tau):
    t = s.timeline(length)
    return np.sin(2 * np.pi * hz * t) * np.exp(-t / tau) * np.clip(t / 0.0004, 0, 1)


def hit_marker(_rng):
    return s.fade_edges(tick(3300, 0.07, 0.01) + 0.4 * tick(5100, 0.07, 0.006))


def hit_marker_head(_rng):
    out = np.zeros(s.samples(0.3))
    s.place(out, 0, tick(3300, 0.07, 0.01), 0.8)
    s.place(out, 0.045, tick(4400, 0.25, 0.06) + 0.3 * tick(6600, 0.25, 0.03), 1.0)  # a ringing second tick
    return s.fade_edges(out)


def hit_marker_kill(_rng):
    out = np.zeros(s.samples(0.35))
    s.place(out, 0, tick(3300, 0.07, 0.01), 0.7)
    s.place(out, 0.0, s.sine_sweep(0.3, 420, 260) * s.decay(0.3, 0.07, 0.001), 0.9)  # a low, final knock
    s.place(out, 0.06, tick(2200, 0.2, 0.04), 0.5)
    return s.fade_edges(out)


def click(_rng):
    return s.fade_edges(tick(2100, 0.05, 0.006) + 0.3 * tick(4300, 0.05, 0.003))


def click_back(_rng):
    return s.fade_edges(tick(1400, 0.06, 0.008) + 0.3 * tick(2900, 0.06, 0.004))


def purchase(_rng):
    # Two coins: a short rising pair of bell tones.
    out = np.zeros(s.samples(0.45))
    for at, hz in ((0.0, 1568), (0.08, 2093)):
        bell = s.modes(0.35, [hz, hz * 2.76, hz * 5.4], [0.12, 0.05, 0.02], [1, 0.35, 0.12])
        s.place(out, at, bell, 1.0)
    return s.fade_edges(out)


# ---------------------------------------------------------------- the set

def clips():
    """(name, group, make) for every clip, in a fixed order: each has its own seed."""
    table = [(name, "gunfire", lambda rng, g=g: gunshot(rng, g)) for name, g in GUNS.items()]
    table += [
        ("reload_pistol", "mechanics", reload_pistol),
        ("reload_rifle", "mechanics", reload_rifle),
        ("reload_shotgun", "mechanics", reload_shotgun),
        ("reload_machine_gun", "mechanics", reload_machine_gun),
        ("empty_click", "mechanics", empty_click),
    ]
    for surface in ("dirt", "concrete", "wood"):
        table += [("footstep_%s_%d" % (surface, k), "footsteps", lambda rng, f=surface: footstep(rng, f))
                  for k in (1, 2, 3)]
    for surface in ("stone", "metal", "body"):
        table += [("impact_%s_%d" % (surface, k), "impact", lambda rng, f=surface: impact(rng, f)) for k in (1, 2)]
    table += [
        ("explosion", "explosion", explosion),
        ("death", "voice", death),
        ("hurt", "voice", hurt),
        ("head_shot", "impact", head_shot),
        ("hit_marker", "feedback", hit_marker),
        ("hit_marker_head", "feedback", hit_marker_head),
        ("hit_marker_kill", "feedback", hit_marker_kill),
        ("click", "interface", click),
        ("click_back", "interface", click_back),
        ("purchase", "interface", purchase),
    ]
    return table


def main():
    if SOUNDS.exists():
        shutil.rmtree(SOUNDS)
    SOUNDS.mkdir(parents=True)
    print("%-22s %-10s %6s %7s %9s %9s %6s" % ("clip", "group", "len s", "peak", "loudness", "centroid", "<150"))
    for seed, (name, group, make) in enumerate(clips(), start=1):
        x = s.to_loudness(make(np.random.default_rng(seed)), LOUDNESS[group])
        s.write_wav(SOUNDS / (name + ".wav"), x)
        print("%-22s %-10s %6.2f %7.1f %9.1f %8.0f %6.1f%%" % (
            name, group, s.seconds(x.size), s.peak_db(x), s.short_term_loudness(x), s.centroid(x),
            100 * s.band_share(x, 0, 150)))
    files = sorted(SOUNDS.glob("*.wav"))
    print("sounds: %d WAV files, %d bytes in %s" % (len(files), sum(f.stat().st_size for f in files),
                                                   SOUNDS.relative_to(SOUNDS.parents[1])))


if __name__ == "__main__":
    main()
