"""People: grunts and falls, the soldiers' calls to each other (spoken by espeak-ng, then put
through a shout or a field radio), the radio set's chatter, and the interface's ticks."""

import subprocess
import tempfile
import wave
from pathlib import Path

import numpy as np

import synth as s
import sfx_world as world


# ---------------------------------------------------------------- grunts and falls

def vowel(x, formants):
    for hz, q, gain in formants:
        x = s.peak(x, hz, q, gain)
    return s.lowpass(x, 3500)


def grunt(rng, length, hz, formants, breath=0.3):
    voiced = s.pulse_train(length, hz, hz * 0.75, rng, jitter=0.02)
    noise = s.bandpass(s.white(rng, length), 400, 3000) * breath
    return vowel(voiced + noise, formants) * s.adsr(length, 0.02, length * 0.3, 0.6, length * 0.5)


def some_formants(rng, formants):
    return [(hz * rng.uniform(0.9, 1.1), q, gain) for hz, q, gain in formants]


def death(rng):
    out = np.zeros(s.samples(0.95))
    s.place(out, 0, grunt(rng, rng.uniform(0.3, 0.42), 140 * rng.uniform(0.85, 1.15),
                          some_formants(rng, [(600, 4, 14), (1000, 5, 10), (2400, 6, 6)])), 0.5)
    s.place(out, rng.uniform(0.45, 0.55), world.impact(rng, "body"), 1.0)  # the body meets the ground
    s.place(out, 0.56, s.grains(rng, 0.2, 14, 0.006, 1500, 6000, 0.05), 0.3)  # kit rattling
    return s.fade_edges(out)


def hurt(rng):
    out = np.zeros(s.samples(0.4))
    s.place(out, 0, world.impact(rng, "body"), 0.8)
    s.place(out, 0.03, grunt(rng, rng.uniform(0.18, 0.26), 165 * rng.uniform(0.85, 1.15),
                             some_formants(rng, [(500, 4, 12), (1500, 5, 8), (2500, 6, 5)])), 0.45)
    return s.fade_edges(out)


def head_shot(rng):
    # A helmet or skull hit: a bright crack with a short ring, over a body thud.
    out = np.zeros(s.samples(0.5))
    s.place(out, 0, world.impact(rng, "body"), 0.7)
    s.place(out, 0, s.highpass(s.white(rng, 0.004), 2500) * s.decay(0.004, 0.001), 1.0)
    ring = np.array([1850, 2940, 4310]) * rng.uniform(0.9, 1.1)
    s.place(out, 0.001, s.modes(0.45, ring, [0.09, 0.06, 0.04], [1, 0.6, 0.4], rng), 0.35)
    return s.fade_edges(out)


# ---------------------------------------------------------------- calls

# What each call says, one line a take; the voice, speed and pitch espeak-ng speaks it with; and
# whether it is shouted across the ground or said over the radio.
CALLS = {
    "voice_contact": ["Contact!", "Contact front!", "Enemy spotted!", "There he is!"],
    "voice_reloading": ["Reloading!", "Changing mag!", "Cover me, reloading!", "Reloading, cover me!"],
    "voice_man_down": ["Man down!", "We lost one!", "Man down, man down!", "He's down!"],
    "voice_moving": ["Moving!", "Moving up!", "On the move!", "Flanking left!"],
    "voice_searching": ["Where is he?", "Searching the area.", "Keep your eyes open.", "I lost him."],
}
SPEAKERS = [  # (espeak-ng voice, words a minute, pitch 0..99, treatment)
    ("en-us+m3", 175, 38, "shout"),
    ("en+m1", 185, 30, "radio"),
    ("en-gb-x-rp+m4", 170, 45, "shout"),
    ("en-us+m7", 190, 34, "radio"),
]


def speak(text, voice, speed, pitch, scratch):
    """espeak-ng's reading of the line, at the game's rate (its own is half of it)."""
    wav = Path(scratch) / "line.wav"
    subprocess.run(["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), "-a", "180", "-w", str(wav), text],
                   check=True)
    with wave.open(str(wav), "rb") as f:
        rate = f.getframerate()
        x = np.frombuffer(f.readframes(f.getnframes()), dtype="<i2").astype(np.float64) / 32768.0
    # Upsampled in the frequency domain: nothing added above the original's band.
    n = int(round(x.size * s.RATE / rate))
    spectrum = np.fft.rfft(x)
    spectrum = np.concatenate([spectrum, np.zeros(n // 2 + 1 - spectrum.size)])
    y = np.fft.irfft(spectrum, n) * (n / x.size)
    nonzero = np.nonzero(np.abs(y) > 1e-3)[0]
    return y[nonzero[0]:nonzero[-1] + 1] if nonzero.size else y


def shout(rng, x):
    """Shouted across open ground: the voice pushed hard (its chest and bite raised), and the
    ground answering briefly."""
    x = s.peak(x, 1200, 1.2, 6)
    x = s.peak(x, 2800, 2.0, 4)
    x = s.saturate(x / np.max(np.abs(x)), 2.5)
    room = s.reverb_ir(rng, 0.6, 0.12, 4000, predelay=0.015)
    return s.mix(x, 0.12 * s.convolve(x, room))


def radio(rng, x):
    """Over a field radio: the small speaker's band, the set's distortion and hiss, the key's
    click before and the squelch's burst after."""
    band = s.bandpass(x, 350, 3000, order=3)
    crushed = s.saturate(band / np.max(np.abs(band)), 4.0)
    crushed = s.peak(crushed, 1800, 1.5, 5)
    lead, tail = s.samples(0.08), s.samples(0.22)
    out = np.concatenate([np.zeros(lead), crushed, np.zeros(tail)])
    out += 0.04 * s.bandpass(s.white(rng, s.seconds(out.size)), 500, 5000)  # the carrier's hiss
    click = s.highpass(s.white(rng, 0.004), 1500) * s.decay(0.004, 0.001)
    s.place(out, 0.0, click, 0.6)
    squelch = s.bandpass(s.white(rng, 0.16), 800, 6000) * s.adsr(0.16, 0.005, 0.05, 0.7, 0.05)
    s.place(out, s.seconds(lead + crushed.size) + 0.02, squelch, 0.5)
    return out


def call(rng, name, take):
    """Take k of a call: its own line in its own speaker's voice."""
    voice, speed, pitch, treatment = SPEAKERS[take % len(SPEAKERS)]
    with tempfile.TemporaryDirectory() as scratch:
        x = speak(CALLS[name][take], voice, speed, pitch, scratch)
    x = shout(rng, x) if treatment == "shout" else radio(rng, x)
    return s.fade_edges(x, fade_out=0.02)


CHATTER = ["Echo two, say again.", "Checkpoint clear, over.", "Copy that.", "Hold your position.",
           "Patrol moving north.", "Negative, nothing here.", "Roger, out."]


def radio_chatter(rng, seconds=24.0):
    """A radio set left on: lines from far-off posts with hiss and silence between, as a loop."""
    n = s.samples(seconds)
    events, at = [], 0.5
    with tempfile.TemporaryDirectory() as scratch:
        for k, line in enumerate(CHATTER):
            voice, speed, pitch, _ = SPEAKERS[k % len(SPEAKERS)]
            said = radio(rng, speak(line, voice, speed, pitch + int(rng.integers(-6, 7)), scratch))
            if at + s.seconds(said.size) > seconds - 0.5:
                break
            events.append((at, said, rng.uniform(0.6, 1.0)))
            at += s.seconds(said.size) + rng.uniform(0.8, 2.2)
    hiss = 0.015 * s.bandpass(s.white(rng, seconds), 400, 5000)
    return world.loop_wrapped(n, events) + hiss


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
