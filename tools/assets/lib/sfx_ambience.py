"""Ambience beds: stereo loops of the open air the levels stand in (wind, birds by day and
dusk, insects at night, a village's dogs, a road and machinery far off, a distant firefight).
Every bed is written as a loop: whatever runs past its end wraps round to the start, noise is
filtered over the whole loop at once and slow swells take whole cycles, so it plays on with no
seam. Beds are of different lengths, so layered ones do not repeat together."""

import numpy as np

import synth as s
import sfx_guns as guns


class Bed:
    """A stereo loop; sounds are placed by time and pan and wrap round past the end."""

    def __init__(self, seconds):
        self.n = s.samples(seconds)
        self.seconds = self.n / s.RATE
        self.out = np.zeros((2, self.n))

    def add(self, at, mono, pan=0.0, gain=1.0, distance=1.0):
        """A sound at `distance` (1 near, more farther): quieter and darker the farther it is."""
        if distance > 1.0:
            mono = s.lowpass(mono, 9000.0 / distance)
        s.place_wrapped(self.out, at % self.seconds, s.pan(mono, pan), gain / distance)

    def swell(self, rng, cycles_per_loop, depth):
        """A slow rise and fall in whole cycles of the loop, plus a slower wander."""
        t = np.arange(self.n) / self.n
        env = np.ones(self.n)
        for c in cycles_per_loop:
            env += depth * np.sin(2 * np.pi * c * t + rng.uniform(0, 6.3)) / len(cycles_per_loop)
        return np.clip(env, 0.05, None)

    def noise(self, rng, low, high, spread=0.6):
        """Band noise over both sides, partly the same on each (how wide it sounds)."""
        common = s.bandpass(rng.standard_normal(self.n), low, high)
        sides = [s.bandpass(rng.standard_normal(self.n), low, high) for _ in range(2)]
        return np.stack([(1 - spread) * common + spread * side for side in sides])


def wind(rng, seconds, strength):
    bed = Bed(seconds)
    gusts = bed.swell(rng, (1, 2, 3, 5), 0.9 * strength)
    bed.out += bed.noise(rng, 40, 500) * gusts
    # The whistle of gusts past edges: a narrow band that rises with them.
    whistle = bed.noise(rng, 550, 900, spread=0.9)
    bed.out += 0.25 * strength * whistle * gusts ** 2
    bed.out += 0.2 * bed.noise(rng, 1500, 6000, spread=0.9) * gusts  # leaves and grass
    return bed.out


def chirp(rng):
    """One small bird's phrase: quick rising or falling sweeps repeated a few times."""
    low, high = sorted(rng.uniform(2800, 6500, 2))
    length = rng.uniform(0.04, 0.09)
    note = s.sine_sweep(length, low, high) if rng.uniform() < 0.5 else s.sine_sweep(length, high, low)
    note = note * s.adsr(length, 0.005, length * 0.3, 0.7, length * 0.4)
    count = int(rng.integers(2, 7))
    gap = rng.uniform(0.03, 0.09)
    out = np.zeros(s.samples(count * (length + gap)))
    for k in range(count):
        s.place(out, k * (length + gap), note, rng.uniform(0.6, 1.0))
    return out


def trill(rng):
    length = rng.uniform(0.25, 0.6)
    t = s.timeline(length)
    carrier = rng.uniform(3500, 5500)
    wobble = np.sin(2 * np.pi * rng.uniform(20, 35) * t)
    tone = np.sin(2 * np.pi * np.cumsum(carrier + 600 * wobble) / s.RATE)
    return tone * s.adsr(length, 0.02, 0.05, 0.8, 0.08)


def song(rng, low=1600, high=3200):
    """A blackbird's phrase: a few fluting notes gliding between pitches."""
    out = []
    for _ in range(int(rng.integers(3, 7))):
        length = rng.uniform(0.08, 0.22)
        a, b = rng.uniform(low, high, 2)
        note = s.sine_sweep(length, a, b) + 0.2 * s.sine_sweep(length, 2 * a, 2 * b)
        out += [note * s.adsr(length, 0.01, length * 0.3, 0.8, length * 0.3), np.zeros(s.samples(rng.uniform(0.02, 0.08)))]
    return np.concatenate(out)


def coo(rng):
    """A dove: two soft, low hoots."""
    out = np.zeros(s.samples(1.2))
    for at, length in ((0.0, 0.35), (0.5, 0.55)):
        hz = rng.uniform(420, 520)
        note = s.sine_sweep(length, hz, hz * 0.92) * s.adsr(length, 0.06, 0.1, 0.8, 0.15)
        s.place(out, at, s.lowpass(note + 0.3 * s.white(rng, length) * 0.1, 1200))
    return out


def birds(rng, seconds, dusk):
    bed = Bed(seconds)
    count = int(seconds * (0.6 if dusk else 1.8))
    for _ in range(count):
        at, pan, far = rng.uniform(0, seconds), rng.uniform(-0.9, 0.9), rng.uniform(1.0, 4.0)
        kind = rng.uniform()
        if dusk:
            sound = song(rng) if kind < 0.6 else coo(rng) if kind < 0.85 else chirp(rng)
        else:
            sound = chirp(rng) if kind < 0.65 else trill(rng) if kind < 0.85 else song(rng, 2200, 4200)
        bed.add(at, sound, pan, rng.uniform(0.4, 1.0), far)
    return bed.out


def insects(rng, seconds):
    """Crickets, each with his own pitch, pulse and place, and now and then an owl."""
    bed = Bed(seconds)
    for _ in range(6):
        carrier, pan, far = rng.uniform(3800, 5200), rng.uniform(-0.9, 0.9), rng.uniform(1.0, 3.5)
        pulse = s.sine_sweep(0.012, carrier, carrier * 0.97) * s.adsr(0.012, 0.002, 0.004, 0.7, 0.004)
        pulses, period = int(rng.integers(2, 5)), rng.uniform(0.35, 0.7)
        chirp_out = np.zeros(s.samples(pulses * 0.03))
        for k in range(pulses):
            s.place(chirp_out, k * 0.03, pulse)
        at = rng.uniform(0, period)
        while at < seconds:
            bed.add(at, chirp_out, pan, rng.uniform(0.7, 1.0), far)
            at += period * rng.uniform(0.97, 1.03)
    for at in rng.uniform(0, seconds, 2):
        hoot = coo(rng)
        bed.add(at, s.lowpass(hoot, 700), rng.uniform(-0.7, 0.7), 0.5, 2.5)
    bed.out += 0.1 * bed.noise(rng, 2500, 7000, spread=0.9)  # the insects too far to pick out
    return bed.out


def bark(rng):
    """A dog far off: a short, rough voice with a quick fall."""
    length = rng.uniform(0.12, 0.2)
    hz = rng.uniform(380, 600)
    voiced = s.pulse_train(length, hz, hz * 0.7, rng, jitter=0.05) + 0.4 * s.white(rng, length)
    for f, q, g in ((700, 3, 10), (1400, 4, 8)):
        voiced = s.peak(voiced, f, q, g)
    return s.lowpass(voiced, 2500) * s.adsr(length, 0.01, length * 0.3, 0.5, length * 0.5)


def village(rng, seconds):
    bed = Bed(seconds)
    for _ in range(3):  # a few bouts of barking, answered from another yard
        at, pan = rng.uniform(0, seconds), rng.uniform(-0.9, 0.9)
        for k in range(int(rng.integers(3, 7))):
            bed.add(at + k * rng.uniform(0.3, 0.6), bark(rng), pan, rng.uniform(0.6, 1.0), 3.0)
    # A motorbike passing on the far road: its engine's buzz rising and falling in pitch.
    length = 9.0
    t = s.timeline(length)
    pitch = 90 * (1 + 0.08 * np.tanh((t - length / 2) * 0.8))
    engine = np.sin(2 * np.pi * np.cumsum(pitch) / s.RATE) + 0.5 * np.sin(4 * np.pi * np.cumsum(pitch) / s.RATE)
    engine = s.lowpass(s.saturate(engine, 3.0), 1500) * np.sin(np.pi * t / length) ** 2
    start = rng.uniform(0, seconds)
    for k, part in enumerate(np.array_split(engine, 3)):  # it crosses from one side to the other
        bed.add(start + k * length / 3, part * s.adsr(part.size / s.RATE, 0.3, 0.1, 1.0, 0.3), -0.8 + 0.8 * k, 0.5,
                4.0)
    bed.out += 0.15 * bed.noise(rng, 60, 400) * bed.swell(rng, (1, 2), 0.4)  # the valley's hush
    return bed.out


def traffic(rng, seconds):
    bed = Bed(seconds)
    bed.out += bed.noise(rng, 40, 350, spread=0.4) * bed.swell(rng, (2, 3, 5), 0.5)  # the road's steady roar
    for _ in range(int(seconds / 4)):  # lorries going by: a swell of tyre roar and a low engine
        length = rng.uniform(4, 7)
        t = s.timeline(length)
        hz = rng.uniform(45, 70)
        engine = np.sin(2 * np.pi * hz * t) + 0.5 * np.sin(4 * np.pi * hz * t)
        tyres = s.bandpass(s.white(rng, length), 200, 1500)
        body = (0.5 * engine + tyres) * np.sin(np.pi * t / length) ** 3
        bed.add(rng.uniform(0, seconds), body, rng.uniform(-0.8, 0.8), rng.uniform(0.3, 0.6), 2.5)
    return bed.out


def machinery(rng, seconds):
    bed = Bed(seconds)
    t = np.arange(bed.n) / s.RATE
    hum = sum(g * np.sin(2 * np.pi * round(hz * bed.seconds) / bed.seconds * t) for hz, g in
              ((50, 1.0), (100, 0.6), (150, 0.4), (200, 0.2)))
    bed.out += 0.35 * np.stack([hum, hum]) * bed.swell(rng, (1,), 0.2)
    bed.out += 0.4 * bed.noise(rng, 100, 1200, spread=0.5) * bed.swell(rng, (3, 4), 0.5)
    for _ in range(int(seconds / 2.5)):  # steel on steel in a yard far off
        hz = rng.uniform(300, 900)
        clank = s.modes(0.8, hz * np.array([1, 2.4, 3.9, 5.6]), [0.2, 0.12, 0.08, 0.05], [1, 0.6, 0.4, 0.2], rng)
        bed.add(rng.uniform(0, seconds), clank, rng.uniform(-0.9, 0.9), rng.uniform(0.4, 1.0), 3.0)
    return bed.out


def firefight(rng, seconds):
    """A fight over the hills: bursts and single shots from a few guns, now and then a blast."""
    bed = Bed(seconds)
    kinds = [guns.GUNS["shot_rifle"], guns.GUNS["shot_machine_gun"], guns.GUNS["shot_battle_rifle"]]
    at = rng.uniform(0, 2)
    while at < seconds:
        gun, pan, far = kinds[int(rng.integers(0, len(kinds)))], rng.uniform(-0.9, 0.9), rng.uniform(2.0, 5.0)
        rounds = int(rng.integers(1, 9))
        for k in range(rounds):
            bed.add(at + k * rng.uniform(0.09, 0.14), guns.far_shot(rng, gun), pan, rng.uniform(0.5, 1.0), far)
        at += rng.uniform(1.0, 4.0)
    for _ in range(2):
        bed.add(rng.uniform(0, seconds), guns.far_explosion(rng), rng.uniform(-0.8, 0.8), 1.5, 3.0)
    return bed.out


# name: (seconds, maker); every bed's length differs from the others'.
BEDS = {
    "amb_wind": (29.0, lambda rng, t: wind(rng, t, 1.0)),
    "amb_wind_night": (31.0, lambda rng, t: wind(rng, t, 0.45)),
    "amb_birds_day": (27.0, lambda rng, t: birds(rng, t, dusk=False)),
    "amb_birds_dusk": (33.0, lambda rng, t: birds(rng, t, dusk=True)),
    "amb_insects_night": (23.0, insects),
    "amb_village_far": (37.0, village),
    "amb_traffic_far": (26.0, traffic),
    "amb_machinery_far": (35.0, machinery),
    "amb_firefight_far": (41.0, firefight),
}
