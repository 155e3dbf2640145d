"""Footsteps and bullet impacts by surface, and the things in a level that make a sound of their
own (a generator, a flag, a forklift), as seamless loops."""

import numpy as np

import synth as s


# ---------------------------------------------------------------- footsteps

def footstep(rng, surface):
    length = 0.3
    out = np.zeros(s.samples(length))
    if surface == "dirt":
        # Grit crunching under a sole: many small grains and a soft, low thud.
        s.place(out, 0.0, s.grains(rng, 0.12, int(rng.integers(45, 75)), 0.004, 900, 5000, spread_tau=0.03), 0.5)
        s.place(out, 0.0, s.lowpass(s.white(rng, 0.1), 600) * s.decay(0.1, 0.025, 0.004), 0.6)
        s.place(out, 0.0, s.sine_sweep(0.1, 95 * rng.uniform(0.9, 1.1), 55) * s.decay(0.1, 0.02, 0.003), 0.5)
    elif surface == "concrete":
        # Heel then toe: two hard ticks, a scuff, and the slap of a bare room.
        heel = s.bandpass(s.white(rng, 0.02), 600, 7000 * rng.uniform(0.85, 1.1)) * s.decay(0.02, 0.004, 0.0003)
        s.place(out, 0.0, heel, 1.0)
        s.place(out, 0.045 + rng.uniform(0, 0.015), heel * rng.uniform(0.35, 0.6))
        s.place(out, 0.0, s.sine_sweep(0.08, 140 * rng.uniform(0.9, 1.1), 80) * s.decay(0.08, 0.015, 0.001), 0.5)
        s.place(out, 0.05, s.bandpass(s.white(rng, 0.06), 2000, 8000) * s.adsr(0.06, 0.01, 0.02, 0.4, 0.03),
                rng.uniform(0.06, 0.16))
        out += 0.25 * s.convolve(out, s.reverb_ir(rng, 0.25, 0.05, 6000, predelay=0.006))[: out.size]
    elif surface == "wood":
        # A hollow board answering the heel.
        knock = s.modes(0.25, np.array([170, 390, 820, 1500]) * rng.uniform(0.92, 1.08),
                        [0.05, 0.035, 0.02, 0.012], [1, 0.6, 0.35, 0.2], rng)
        s.place(out, 0.0, s.bandpass(s.white(rng, 0.01), 400, 4000) * s.decay(0.01, 0.003), 0.7)
        s.place(out, 0.002, knock, 0.8)
        s.place(out, 0.05 + rng.uniform(0, 0.015), knock * 0.35)
        if rng.uniform() < 0.6:  # an old board creaks now and then
            creak = s.pulse_train(0.08, 420, 380) * s.adsr(0.08, 0.02, 0.03, 0.5, 0.03)
            s.place(out, 0.09, s.bandpass(creak, 600, 3000), 0.06)
    else:  # metal: a boot on a steel plate or a grating, ringing briefly
        base = rng.uniform(260, 340)
        plate = s.modes(0.3, base * np.array([1.0, 2.13, 3.37, 5.1, 7.3]), [0.06, 0.045, 0.03, 0.02, 0.012],
                        [1.0, 0.7, 0.5, 0.35, 0.2], rng)
        s.place(out, 0.0, s.bandpass(s.white(rng, 0.012), 800, 7000) * s.decay(0.012, 0.003), 0.8)
        s.place(out, 0.001, plate, 0.6)
        s.place(out, 0.05 + rng.uniform(0, 0.015), plate * 0.3)
        s.place(out, 0.0, s.sine_sweep(0.06, 130, 75) * s.decay(0.06, 0.012, 0.001), 0.4)
    return s.fade_edges(out)


# ---------------------------------------------------------------- impacts

def impact(rng, surface):
    if surface == "concrete":
        # A bullet on plaster, stone or concrete: a sharp crack, then crumbs and dust falling.
        length = 0.45
        out = np.zeros(s.samples(length))
        s.place(out, 0, s.highpass(s.white(rng, 0.01), 1200) * s.decay(0.01, 0.002, 0.0002), 1.0)
        s.place(out, 0, s.sine_sweep(0.05, 600 * rng.uniform(0.85, 1.15), 200) * s.decay(0.05, 0.008), 0.4)
        s.place(out, 0.005, s.grains(rng, 0.3, int(rng.integers(30, 50)), 0.006, 1500, 7000, spread_tau=0.07), 0.35)
        s.place(out, 0.01, s.bandpass(s.white(rng, 0.3), 2000, 9000) * s.decay(0.3, 0.08, 0.01), 0.06)
    elif surface == "metal":
        # A ping: the struck sheet's inharmonic modes ringing out.
        length = 0.6
        out = np.zeros(s.samples(length))
        base = rng.uniform(1000, 1600)
        ring = s.modes(length, base * np.array([1.0, 2.32, 3.41, 4.93, 6.7]), [0.18, 0.12, 0.08, 0.05, 0.03],
                       [1.0, 0.7, 0.5, 0.35, 0.2], rng)
        s.place(out, 0, s.highpass(s.white(rng, 0.006), 2000) * s.decay(0.006, 0.0015), 0.9)
        s.place(out, 0.0005, ring, 0.5)
    elif surface == "wood":
        # A thock into timber, and splinters.
        length = 0.4
        out = np.zeros(s.samples(length))
        body = s.modes(0.3, np.array([230, 520, 980, 1700]) * rng.uniform(0.9, 1.1), [0.03, 0.02, 0.012, 0.008],
                       [1, 0.6, 0.4, 0.25], rng)
        s.place(out, 0, s.bandpass(s.white(rng, 0.008), 500, 6000) * s.decay(0.008, 0.002, 0.0002), 0.9)
        s.place(out, 0.0005, body, 0.9)
        s.place(out, 0.004, s.grains(rng, 0.15, int(rng.integers(10, 20)), 0.004, 2000, 8000, spread_tau=0.03), 0.3)
    elif surface == "dirt":
        # A round into earth: a dull thud and a spray of soil.
        length = 0.4
        out = np.zeros(s.samples(length))
        s.place(out, 0, s.sine_sweep(0.08, 160 * rng.uniform(0.85, 1.15), 60) * s.decay(0.08, 0.018, 0.0005), 0.9)
        s.place(out, 0, s.lowpass(s.white(rng, 0.05), 2500) * s.decay(0.05, 0.01, 0.0003), 0.7)
        s.place(out, 0.01, s.grains(rng, 0.3, int(rng.integers(40, 70)), 0.004, 700, 5000, spread_tau=0.08), 0.3)
    else:  # body: a dull, wet thud and no ring
        length = 0.3
        out = np.zeros(s.samples(length))
        s.place(out, 0, s.sine_sweep(0.12, 120 * rng.uniform(0.88, 1.12), 60) * s.decay(0.12, 0.03, 0.001), 1.0)
        s.place(out, 0, s.lowpass(s.white(rng, 0.1), 1400, order=3) * s.decay(0.1, 0.02, 0.0008), 0.8)
        s.place(out, 0.004, s.bandpass(s.white(rng, 0.05), 300, 2500) * s.decay(0.05, 0.012), 0.25)
    return s.fade_edges(out)


# ---------------------------------------------------------------- things that sound by themselves (loops)

def loop_wrapped(n, events):
    """A mono loop of n samples with (seconds, sound, gain) mixed in, wrapping round the end."""
    out = np.zeros((1, n))
    for at, x, gain in events:
        s.place_wrapped(out, at, x[np.newaxis, :], gain)
    return out[0]


def cycles(n, hz):
    """A frequency nudged so a whole number of cycles fits the loop: sines that never jump."""
    seconds = n / s.RATE
    return max(1, round(hz * seconds)) / seconds


def generator(rng, seconds=8.0):
    """A diesel generator: its cylinders' low thrum, the alternator's whine and the rattle of its
    housing, all in whole cycles of the loop."""
    n = s.samples(seconds)
    t = np.arange(n) / s.RATE
    firing = cycles(n, 24.0)
    thrum = np.zeros(n)
    for k, gain in ((1, 1.0), (2, 0.7), (3, 0.45), (4, 0.3), (6, 0.15)):
        thrum += gain * np.sin(2 * np.pi * firing * k * t + rng.uniform(0, 6.3))
    pulses = 0.6 + 0.4 * np.maximum(np.sin(2 * np.pi * firing * t), 0) ** 4
    rattle = s.bandpass(s.white(rng, seconds), 300, 3000) * pulses
    whine = np.sin(2 * np.pi * cycles(n, 400.0) * t) + 0.4 * np.sin(2 * np.pi * cycles(n, 800.0) * t)
    return s.lowpass(thrum * pulses, 700) + 0.35 * rattle + 0.05 * whine


def flag(rng, seconds=10.0):
    """Cloth flapping in the wind: bursts of snapping noise, quicker as the wind gusts."""
    n = s.samples(seconds)
    events, at = [], 0.0
    while at < seconds:
        gust = 0.5 + 0.5 * np.sin(2 * np.pi * at / seconds * 2)
        length = rng.uniform(0.04, 0.12)
        snap = s.bandpass(s.white(rng, length), 250, rng.uniform(2500, 5000)) * s.decay(length, length / 3, 0.003)
        events.append((at, snap, 0.4 + 0.6 * gust * rng.uniform(0.6, 1.0)))
        at += rng.uniform(0.05, 0.25) * (1.4 - gust)
    flutter = s.bandpass(s.white(rng, seconds), 150, 1200) * 0.15
    return loop_wrapped(n, events) + flutter


def forklift(rng, seconds=9.0):
    """A forklift idling: a small engine's uneven putter, a hydraulic hiss now and then, and the
    beeper of its reverse gear once in the loop."""
    n = s.samples(seconds)
    t = np.arange(n) / s.RATE
    firing = cycles(n, 14.0)
    engine = np.zeros(n)
    for k, gain in ((1, 1.0), (2, 0.8), (3, 0.5), (5, 0.3)):
        engine += gain * np.sin(2 * np.pi * firing * k * t + rng.uniform(0, 6.3))
    beat = 0.55 + 0.45 * np.maximum(np.sin(2 * np.pi * firing * t), 0) ** 6
    exhaust = s.bandpass(s.white(rng, seconds), 80, 900) * beat
    hiss = s.bandpass(s.white(rng, 1.2), 2000, 9000) * s.adsr(1.2, 0.2, 0.4, 0.6, 0.5)
    beep = np.sin(2 * np.pi * 1600 * s.timeline(0.25)) * s.adsr(0.25, 0.005, 0.01, 1.0, 0.02)
    events = [(rng.uniform(1, 3), hiss, 0.25)] + [(5.5 + 0.5 * k, beep, 0.12) for k in range(4)]
    return s.lowpass(engine * beat, 500) + 0.5 * exhaust + loop_wrapped(n, events)
