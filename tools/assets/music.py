#!/usr/bin/env python3
"""Generate Fireline's music: assets/music/*.ogg, Ogg Vorbis, stereo, 44100 Hz.

A calm menu theme and a tense mission loop, each a whole number of bars long and written as a
loop: every note, drum and echo that runs past the end wraps round to the start, so the file plays
on without a gap or a click. Both sit well below the effects (see lib/mix.py). The
script owns assets/music: it deletes the folder and writes it again, then decodes each file and
fails unless its end runs smoothly into its start.
"""

import shutil
import sys
import tempfile
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))
import mix  # noqa: E402
import synth as s  # noqa: E402
from asset_paths import MUSIC  # noqa: E402

def hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


# ---------------------------------------------------------------- instruments (mono, one note each)


def saw(duration, f, detune_cents=(0.0,)):
    """A band-limited sawtooth, optionally a few detuned copies (an ensemble)."""
    t = s.timeline(duration)
    out = np.zeros_like(t)
    for cents in detune_cents:
        g = f * 2.0 ** (cents / 1200.0)
        for k in range(1, int(s.RATE / 2.2 / g) + 1):
            out += np.sin(2 * np.pi * k * g * t + k) / k
    return out / len(detune_cents)


def pad(duration, f, brightness):
    """A slow string-like chord voice: detuned saws, darkened, swelling in and out."""
    voice = s.lowpass(saw(duration, f, (-7.0, 0.0, 6.0)), brightness)
    return voice * s.adsr(duration, duration * 0.3, duration * 0.2, 0.8, duration * 0.35)


def pluck(duration, f, rng, tone=0.6):
    """A plucked string: harmonics that die faster the higher they are."""
    partials = np.arange(1, 12)
    freqs = f * partials * (1 + 0.0004 * partials ** 2)  # a little stiffness
    keep = freqs < s.RATE / 2.2
    decays = 0.9 / partials ** (1.0 - 0.5 * tone)
    amps = tone ** partials / partials
    return s.modes(duration, freqs[keep], decays[keep], amps[keep], rng)


def soft_bass(duration, f):
    t = s.timeline(duration)
    body = np.sin(2 * np.pi * f * t) + 0.3 * np.sin(4 * np.pi * f * t)
    return body * s.adsr(duration, 0.01, duration * 0.4, 0.6, duration * 0.3)


def drum(rng, start_hz, end_hz, tau, noise=0.2, length=0.6):
    """A big low drum: a pitch-dropping sine with a short skin noise on top."""
    body = s.sine_sweep(length, start_hz, end_hz, curve=3.0) * s.decay(length, tau, 0.001)
    skin = s.bandpass(s.white(rng, length), 200, 2000) * s.decay(length, 0.02, 0.0005)
    return body + noise * skin


def shaker(rng, length=0.08):
    return s.highpass(s.white(rng, length), 6000) * s.decay(length, 0.015, 0.002)


# ---------------------------------------------------------------- pieces


class Loop:
    """A stereo loop of whole bars; notes are placed by beat and wrap round past the end."""

    def __init__(self, bpm, bars):
        self.beat = 60.0 / bpm
        self.out = np.zeros((2, s.samples(bars * 4 * self.beat)))

    def add(self, beat, mono, position=0.0, gain=1.0):
        s.place_wrapped(self.out, beat * self.beat, s.pan(mono, position), gain)

    def finish(self, rng, room_seconds, room_tau, brightness, wet):
        ir = np.stack([s.reverb_ir(rng, room_seconds, room_tau, brightness, predelay=0.02) for _ in range(2)])
        room = s.convolve(self.out, ir, circular=True)
        return mix.normalise(self.out + wet * room, "music")


def menu_theme(rng):
    # D major at 72 a minute, eight bars: D - Bm - G - A, twice, the second time with a melody.
    loop = Loop(72, 8)
    chords = [(50, 54, 57, 62), (47, 54, 59, 62), (43, 50, 55, 59), (45, 52, 57, 61)] * 2
    for bar, chord in enumerate(chords):
        for k, note in enumerate(chord):
            loop.add(bar * 4, pad(4 * loop.beat + 1.0, hz(note), 1800), position=(k - 1.5) * 0.35, gain=0.18)
        loop.add(bar * 4, soft_bass(2 * loop.beat, hz(chord[0] - 12)), gain=0.5)
        loop.add(bar * 4 + 2.5, soft_bass(1.5 * loop.beat, hz(chord[0] - 12)), gain=0.35)
        # Broken chord on a plucked string, gently alternating sides.
        for step in range(8):
            note = chord[[0, 2, 1, 3, 2, 1, 3, 2][step]] + 12
            loop.add(bar * 4 + step * 0.5, pluck(1.6, hz(note), rng, 0.5), position=0.4 if step % 2 else -0.4,
                     gain=0.16)
    melody = [  # (beat, note, beats) over the second round
        (16, 78, 1.5), (17.5, 76, 0.5), (18, 74, 2), (20, 74, 1), (21, 78, 1), (22, 81, 2),
        (24, 79, 1.5), (25.5, 78, 0.5), (26, 76, 2), (28, 73, 1), (29, 76, 1), (30, 74, 2),
    ]
    for beat, note, beats in melody:
        loop.add(beat, pluck(beats * loop.beat + 1.2, hz(note), rng, 0.7), position=0.1, gain=0.35)
    return loop.finish(rng, 3.0, 0.9, 5000, 0.45)


def mission_loop(rng):
    # A minor at 100 a minute, eight bars: a driving low ostinato, drums and an uneasy drone that
    # rubs a semitone against it.
    loop = Loop(100, 8)
    roots = [45, 45, 41, 43, 45, 45, 46, 44]  # A A F G A A Bb G#
    for bar, root in enumerate(roots):
        for step in range(16):
            accent = 1.0 if step % 4 == 0 else 0.6
            note = root - 12 + (12 if step in (6, 14) else 0)
            voice = s.lowpass(saw(0.22, hz(note)), 900 + 500 * accent) * s.decay(0.22, 0.07, 0.003)
            loop.add(bar * 4 + step * 0.25, voice, position=-0.15, gain=0.22 * accent)
        loop.add(bar * 4, pad(4 * loop.beat + 0.5, hz(root + 12), 1400), position=-0.5, gain=0.12)
        loop.add(bar * 4, pad(4 * loop.beat + 0.5, hz(root + 19), 1400), position=0.5, gain=0.1)
        for beat in (0, 1.5, 2.5) if bar % 2 == 0 else (0, 1.5, 2.75, 3.5):
            loop.add(bar * 4 + beat, drum(rng, 110, 45, 0.18), gain=0.8)
        loop.add(bar * 4 + 3, drum(rng, 220, 160, 0.06, noise=0.8, length=0.3), position=0.2, gain=0.45)
        for eighth in range(8):
            loop.add(bar * 4 + eighth * 0.5, shaker(rng), position=0.6, gain=0.12 if eighth % 2 else 0.06)
    high = [(8, 81, 4), (12, 80, 4), (24, 81, 2), (26, 82, 2), (28, 80, 4)]  # a thin line that will not settle
    for beat, note, beats in high:
        loop.add(beat, pad(beats * loop.beat + 0.4, hz(note), 2500), position=0.3, gain=0.08)
    return loop.finish(rng, 2.0, 0.5, 4000, 0.3)


# ---------------------------------------------------------------- files


def seam_jump(x):
    """How much bigger the step from the last frame to the first is than a typical step."""
    steps = np.abs(np.diff(x, axis=1)).mean(axis=0)
    seam = np.abs(x[:, 0] - x[:, -1]).mean()
    return seam / max(np.percentile(steps, 99), 1e-9)


PIECES = [("menu_music", menu_theme), ("mission_music", mission_loop)]


def main():
    if MUSIC.exists():
        shutil.rmtree(MUSIC)
    MUSIC.mkdir(parents=True)
    with tempfile.TemporaryDirectory() as scratch:
        for serial, (name, make) in enumerate(PIECES, start=1):
            x = make(np.random.default_rng(100 + serial))
            path = MUSIC / (name + ".ogg")
            s.write_ogg(path, x, scratch, quality=4, serial=serial)
            decoded = s.decode_ogg(path, scratch)
            if decoded.shape != x.shape:
                raise SystemExit("%s decodes to %d frames, not %d: the loop would not close" % (
                    name, decoded.shape[1], x.shape[1]))
            jump = seam_jump(decoded)
            if jump > 1.0:
                raise SystemExit("%s: the seam jumps %.1f times a loud step: the loop would click" % (name, jump))
            print("%-14s %6.2f s  loudness %5.1f LUFS  peak %5.1f dBFS  seam %.2f  %d bytes" % (
                name, s.seconds(x.shape[1]), s.integrated_loudness(x), s.peak_db(x), jump, path.stat().st_size))


if __name__ == "__main__":
    main()
