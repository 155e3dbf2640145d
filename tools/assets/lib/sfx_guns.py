"""Gunfire, gun mechanics, spent cases and explosions, synthesised from seeded noise, sines and
struck-object modes. Every maker takes a seeded numpy Generator; a take is the same recipe with
its own seed and its parts nudged a little, so repeated shots never sound like one sample."""

from dataclasses import dataclass, replace

import numpy as np

import synth as s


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


def nudged(rng, g):
    """The same gun on another shot: a few per cent here and there, the length kept."""
    def k(spread):
        return rng.uniform(1 - spread, 1 + spread)
    return replace(g, blast_tau=g.blast_tau * k(0.12), blast_hz=g.blast_hz * k(0.1),
                   thump=(g.thump[0] * k(0.06), g.thump[1] * k(0.06)), thump_tau=g.thump_tau * k(0.1),
                   crack=g.crack * k(0.15), tail_tau=g.tail_tau * k(0.1), tail_hz=g.tail_hz * k(0.1),
                   drive=g.drive * k(0.1))


def gunshot(rng, g):
    g = nudged(rng, g)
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
        s.place(out, at, metal_click(rng, hz * rng.uniform(0.95, 1.05), 0.02), gain)
    dry = s.saturate(out / np.max(np.abs(out)), g.drive)
    room = s.reverb_ir(rng, g.tail, g.tail_tau, g.tail_hz, predelay=0.008)
    wet = s.convolve(dry, room)[:n]
    for at, gain in g.echoes:  # far walls answering: a delayed, darker copy
        s.place(wet, at * rng.uniform(0.9, 1.1), s.lowpass(dry, 2500), gain)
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


def far_shot(rng, g):
    """A gun heard from half a kilometre: the crack and the highs gone, the valley answering."""
    near = gunshot(rng, g)
    far = s.lowpass(near, rng.uniform(900, 1600), order=2)
    echo = s.reverb_ir(rng, 2.5, 0.7, 1200, predelay=0.06)
    return s.mix(far, 0.8 * s.convolve(far, echo))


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
    """Parts placed in time, each a few milliseconds early or late from take to take."""
    out = np.zeros(s.samples(length))
    for at, sound, gain in events:
        s.place(out, max(0.0, at + rng.uniform(-0.012, 0.012)), sound, gain * rng.uniform(0.85, 1.1))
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
    s.place(out, 0, metal_click(rng, 3300 * rng.uniform(0.93, 1.07), 0.03, 1.2))
    s.place(out, 0.002, thunk(rng, 800 * rng.uniform(0.9, 1.1), 0.006), 0.3)
    return s.fade_edges(out)


# ---------------------------------------------------------------- spent cases

# How a case's fall is answered: the ground's own knock (Hz, decay), how much the brass rings
# on it, and how far the bounces carry.
CASE_GROUNDS = {
    "concrete": ((1800, 0.004), 1.0, 1.0),
    "metal": ((900, 0.03), 1.1, 1.0),
    "wood": ((600, 0.01), 0.6, 0.7),
    "dirt": ((300, 0.006), 0.15, 0.3),
}


def casing(rng, ground):
    """A spent case landing: a few bounces, each smaller and sooner, the brass ringing high."""
    (knock_hz, knock_tau), ring, carry = CASE_GROUNDS[ground]
    out = np.zeros(s.samples(0.7))
    at, strength = 0.0, 1.0
    brass = rng.uniform(3800, 5200)
    for _ in range(int(rng.integers(3, 6)) if carry > 0.5 else 2):
        tone = s.modes(0.25, brass * np.array([1.0, 2.76, 5.4, 8.9]) * rng.uniform(0.98, 1.02),
                       [0.06, 0.035, 0.02, 0.012], [1.0, 0.7, 0.45, 0.3], rng)
        s.place(out, at, tone, ring * strength * 0.5)
        s.place(out, at, s.modes(0.06, [knock_hz, knock_hz * 2.3], [knock_tau, knock_tau * 0.6], [1, 0.5], rng),
                strength)
        s.place(out, at, s.highpass(s.white(rng, 0.003), 2000) * s.decay(0.003, 0.0008), 0.4 * strength)
        at += rng.uniform(0.06, 0.13) * carry * strength + 0.02
        strength *= rng.uniform(0.45, 0.65)
    if ground == "dirt":
        s.place(out, 0, s.grains(rng, 0.08, 10, 0.003, 1200, 5000, spread_tau=0.02), 0.3)
    return s.fade_edges(out)


# ---------------------------------------------------------------- explosion

def explosion(rng):
    # Every take lasts 1.6 s: the missions time their clean-up by the end of this sound.
    length = 1.6
    n = s.samples(length)
    out = np.zeros(n)
    blast = s.lowpass(s.white(rng, 0.4), 5000 * rng.uniform(0.8, 1.2), order=1) * s.decay(0.4, 0.05, 0.0008)
    s.place(out, 0, blast, 1.0)
    boom = s.sine_sweep(length, 70 * rng.uniform(0.85, 1.15), 24, curve=2.0) * s.decay(length, 0.35, 0.004)
    s.place(out, 0, boom, 1.1)
    rumble_env = s.decay(length, 0.55 * rng.uniform(0.85, 1.15), 0.03) * (
        1 + 0.35 * s.lowpass(rng.standard_normal(n), 6) * 10)
    rumble = s.lowpass(s.white(rng, length), 110, order=3) * np.clip(rumble_env, 0, None)
    s.place(out, 0, rumble, 4.0)
    s.place(out, 0.05, s.grains(rng, 1.2, int(rng.integers(50, 90)), 0.01, 600, 6000, spread_tau=0.35), 0.25)
    dry = s.saturate(out / np.max(np.abs(out)), 4.0)
    tail = s.convolve(dry, s.reverb_ir(rng, 1.5, 0.4, 2500, predelay=0.02))[:n]
    mixed = dry + 0.5 * tail
    mixed = s.saturate(mixed / np.max(np.abs(mixed)), 2.0)  # the tail must not poke through the blast's peak
    fade = np.clip((length - s.timeline(length)) / 0.5, 0, 1) ** 2  # the tail dies out by the end
    return s.fade_edges(mixed * fade)


def far_explosion(rng):
    """A blast over the hills: only its low rumble and the valley's answer arrive."""
    near = explosion(rng)
    far = s.lowpass(near, 300, order=2)
    return s.mix(far, 0.7 * s.convolve(far, s.reverb_ir(rng, 3.0, 0.9, 600, predelay=0.1)))
