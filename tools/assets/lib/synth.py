"""Signal helpers shared by the sound and music generators (numpy only).

Filters work in the frequency domain (one FFT over the whole clip), so nothing here loops over
samples in Python. Every random source is a seeded numpy Generator handed in by the caller, so a
generator's output is the same on every run.
"""

import subprocess
import wave
from pathlib import Path

import numpy as np

RATE = 44100


def seconds(n):
    return n / RATE


def samples(t):
    return int(round(t * RATE))


def timeline(duration):
    return np.arange(samples(duration)) / RATE


def db(gain):
    return 20.0 * np.log10(max(gain, 1e-12))


def undb(decibels):
    return 10.0 ** (decibels / 20.0)


# ---------------------------------------------------------------- sources


def white(rng, duration):
    return rng.uniform(-1.0, 1.0, samples(duration))


def sine_sweep(duration, start_hz, end_hz, curve=1.0):
    """A sine gliding from start_hz to end_hz; curve > 1 glides faster at the start."""
    t = timeline(duration)
    k = (t / max(duration, 1e-9)) ** (1.0 / curve)
    hz = start_hz * (end_hz / start_hz) ** k
    return np.sin(2 * np.pi * np.cumsum(hz) / RATE)


def modes(duration, freqs, decays, amps, rng=None):
    """A struck object: a sum of exponentially decaying sines (modal synthesis)."""
    t = timeline(duration)
    out = np.zeros_like(t)
    for f, tau, a in zip(freqs, decays, amps):
        phase = rng.uniform(0, 2 * np.pi) if rng is not None else 0.0
        out += a * np.sin(2 * np.pi * f * t + phase) * np.exp(-t / tau)
    return out


def pulse_train(duration, hz_start, hz_end, rng=None, jitter=0.0):
    """A band-limited glottal-like buzz (sum of harmonics with falling strength) for voices."""
    t = timeline(duration)
    hz = np.linspace(hz_start, hz_end, t.size)
    if rng is not None and jitter:
        hz = hz * (1 + jitter * lowpass(rng.standard_normal(t.size), 30.0))
    phase = 2 * np.pi * np.cumsum(hz) / RATE
    out = np.zeros_like(t)
    for k in range(1, 40):
        limit = (k * hz) < RATE / 2.2
        out += limit * np.sin(k * phase) / k ** 1.2
    return out


# ---------------------------------------------------------------- envelopes


def decay(duration, tau, attack=0.0005):
    t = timeline(duration)
    rise = np.clip(t / attack, 0.0, 1.0) if attack > 0 else 1.0
    return rise * np.exp(-t / tau)


def adsr(duration, attack, decay_s, sustain, release):
    t = timeline(duration)
    env = np.full_like(t, sustain)
    env = np.where(t < attack + decay_s, 1.0 - (1.0 - sustain) * np.clip((t - attack) / max(decay_s, 1e-9), 0, 1), env)
    env = np.where(t < attack, t / max(attack, 1e-9), env)
    tail = np.clip((duration - t) / max(release, 1e-9), 0.0, 1.0)
    return env * tail


def fade_edges(x, fade_in=0.0005, fade_out=0.004):
    """Short ramps at both ends so a one-shot never starts or stops with a click."""
    x = x.copy()
    a, b = min(samples(fade_in), x.size // 2), min(samples(fade_out), x.size // 2)
    if a:
        x[:a] *= np.linspace(0.0, 1.0, a)
    if b:
        x[-b:] *= np.linspace(1.0, 0.0, b)
    return x


# ---------------------------------------------------------------- filters (frequency domain)


def shape(x, gain_of_hz):
    """Filters x by a magnitude response given as a function of frequency in Hz."""
    spectrum = np.fft.rfft(x)
    hz = np.fft.rfftfreq(x.size, 1.0 / RATE)
    return np.fft.irfft(spectrum * gain_of_hz(hz), x.size)


def lowpass(x, cutoff, order=2):
    return shape(x, lambda f: 1.0 / np.sqrt(1.0 + (f / cutoff) ** (2 * order)))


def highpass(x, cutoff, order=2):
    return shape(x, lambda f: 1.0 / np.sqrt(1.0 + (cutoff / np.maximum(f, 1e-3)) ** (2 * order)))


def bandpass(x, low, high, order=2):
    return highpass(lowpass(x, high, order), low, order)


def peak(x, centre, q, gain_db):
    """A bell boost or cut around centre (a resonant body colouring a noise)."""
    g = undb(gain_db) - 1.0
    return shape(x, lambda f: 1.0 + g / (1.0 + (q * (f / centre - centre / np.maximum(f, 1e-3))) ** 2))


def sweep_lowpass(x, start_hz, end_hz, bands=6):
    """A low-pass whose cut-off glides from start_hz to end_hz over the clip (darkening tails)."""
    t = np.linspace(0.0, 1.0, x.size)
    cutoffs = start_hz * (end_hz / start_hz) ** np.linspace(0.0, 1.0, bands)
    filtered = [lowpass(x, c) for c in cutoffs]
    position = t * (bands - 1)
    out = np.zeros_like(x)
    for i, f in enumerate(filtered):
        weight = np.clip(1.0 - np.abs(position - i), 0.0, 1.0)
        out += weight * f
    return out


def convolve(x, ir, circular=False):
    """Convolution by FFT; circular keeps the length and wraps the tail round (for loops)."""
    if circular:
        n = x.shape[-1]
        return np.fft.irfft(np.fft.rfft(x) * np.fft.rfft(ir, n), n)
    n = x.shape[-1] + ir.shape[-1] - 1
    size = 1 << (n - 1).bit_length()
    return np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(ir, size), size)[..., :n]


def reverb_ir(rng, duration, tau, brightness, predelay=0.0, density=1.0):
    """A room's answer: exponentially decaying noise that darkens as it fades."""
    tail = white(rng, duration) * decay(duration, tau, attack=0.002)
    if density < 1.0:
        tail *= rng.uniform(0, 1, tail.size) < density
    tail = sweep_lowpass(tail, brightness, brightness / 6)
    ir = np.concatenate([np.zeros(samples(predelay)), tail])
    return ir / np.sqrt(np.sum(ir ** 2))


def grains(rng, duration, count, grain, low, high, spread_tau=None):
    """Sparse short noise bursts (crunch, debris, crackle) scattered over the clip."""
    out = np.zeros(samples(duration))
    n = samples(grain)
    for _ in range(count):
        at = rng.exponential(spread_tau) if spread_tau else rng.uniform(0, duration)
        start = samples(min(at, duration - grain))
        burst = bandpass(white(rng, grain), low, high) * decay(grain, grain / 4)
        out[start:start + n] += burst[: out.size - start] * rng.uniform(0.3, 1.0)
    return out


# ---------------------------------------------------------------- dynamics and placement


def saturate(x, drive):
    """Soft clipping: the squashed, dense peak of a loud report."""
    return np.tanh(drive * x) / np.tanh(drive)


def place(out, at, x, gain=1.0):
    """Mixes x into out starting at `at` seconds; what runs past the end is dropped."""
    start = samples(at)
    end = min(out.size, start + x.size)
    out[start:end] += gain * x[: end - start]
    return out


def place_wrapped(out, at, x, gain=1.0):
    """Mixes x into the loop `out` (channels last axis), wrapping past the end to the start."""
    n = out.shape[-1]
    idx = (samples(at) + np.arange(x.shape[-1])) % n
    np.add.at(out, (..., idx), gain * x)
    return out


def mix(*layers):
    """Sums clips of different lengths, aligned at their starts."""
    out = np.zeros(max(x.size for x in layers))
    for x in layers:
        out[: x.size] += x
    return out


def pan(mono, position):
    """Equal-power stereo placement: position -1 is hard left, +1 hard right."""
    angle = (position + 1) * np.pi / 4
    return np.stack([mono * np.cos(angle), mono * np.sin(angle)])


# ---------------------------------------------------------------- measurement


def _biquad_response(b, a, hz):
    z = np.exp(-2j * np.pi * hz / RATE)
    return np.abs((b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z))


def k_curve(hz):
    """The K weighting of EBU R128 (ITU-R BS.1770): a high shelf of +4 dB for the presence range
    and a high-pass under 40 Hz, as the standard's two filters answer at this sample rate."""
    k = np.tan(np.pi * 1681.974450955533 / RATE)
    q = 0.7071752369554196
    vh = undb(3.999843853973347)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = _biquad_response([(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0],
                             [1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0], hz)
    k = np.tan(np.pi * 38.13547087602444 / RATE)
    q = 0.5003270373238773
    a0 = 1 + k / q + k * k
    high_pass = _biquad_response([1, -2, 1], [1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0], hz)
    return shelf * high_pass


def weighted(x):
    """x as loudness meters hear it (through the K curve), channels first."""
    return np.stack([shape(c, k_curve) for c in np.atleast_2d(x)])


def _block_loudness(x, block):
    """LUFS of every `block`-second window a quarter block apart (channels summed, as the
    standard sums them); a clip shorter than a block is one block with silence after it."""
    power = np.sum(weighted(x) ** 2, axis=0)
    n = samples(block)
    if power.size < n:
        power = np.concatenate([power, np.zeros(n - power.size)])
    csum = np.concatenate([[0.0], np.cumsum(power)])
    starts = np.arange(0, power.size - n + 1, max(1, n // 4))
    mean = (csum[starts + n] - csum[starts]) / n
    return -0.691 + 10 * np.log10(np.maximum(mean, 1e-20))


def momentary_loudness(x):
    """The loudest 400 ms (EBU R128's momentary loudness at its highest), LUFS: the level of a
    one-shot effect."""
    return float(_block_loudness(x, 0.4).max())


def integrated_loudness(x):
    """EBU R128's integrated loudness with its absolute and relative gates, LUFS: the level of a
    loop or a piece."""
    blocks = _block_loudness(x, 0.4)
    blocks = blocks[blocks > -70]
    if blocks.size == 0:
        return -70.0
    relative = 10 * np.log10(np.mean(10 ** (blocks / 10))) - 10
    kept = blocks[blocks > relative]
    return float(10 * np.log10(np.mean(10 ** (kept / 10))))


def peak_db(x):
    return db(np.max(np.abs(x)))


# ---------------------------------------------------------------- levels and files


def pcm16(x):
    return np.clip(np.round(x * 32767.0), -32768, 32767).astype("<i2")


def write_wav(path, x):
    """16-bit PCM WAV; x is mono (n,) or channels first (2, n)."""
    x = np.atleast_2d(x)
    frames = pcm16(x.T).tobytes()
    with wave.open(str(path), "wb") as out:
        out.setnchannels(x.shape[0])
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def write_ogg(path, x, scratch, quality=5, serial=1):
    """Ogg Vorbis through oggenc; a fixed stream serial keeps the bytes the same on every run."""
    wav = Path(scratch) / (Path(path).stem + ".wav")
    write_wav(wav, x)
    subprocess.run(["oggenc", "--quiet", "--quality", str(quality), "--serial", str(serial),
                    "--output", str(path), str(wav)], check=True)
    wav.unlink()


def decode_ogg(path, scratch):
    """The decoded frames of an Ogg file (through oggdec), channels first, as floats."""
    wav = Path(scratch) / (Path(path).stem + ".decoded.wav")
    subprocess.run(["oggdec", "--quiet", "--output", str(wav), str(path)], check=True)
    with wave.open(str(wav), "rb") as f:
        channels = f.getnchannels()
        data = np.frombuffer(f.readframes(f.getnframes()), dtype="<i2").astype(np.float64) / 32768.0
    wav.unlink()
    return data.reshape(-1, channels).T
