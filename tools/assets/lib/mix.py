"""The mix by construction: the loudness each kind of sound is brought to, so the levels follow
the art direction (music well below the effects, the interface quietest) before the game sets a
single volume.

Loudness is EBU R128's (ITU-R BS.1770, K-weighted, LUFS): a one-shot effect is measured by its
loudest 400 ms (momentary loudness), a loop or a piece by its gated integrated loudness. Every
file must keep its peak under CEILING dBFS at that loudness; `normalise` softens the few peaks
that would not, and fails if that is not enough.
"""

import numpy as np

import synth as s

CEILING = -1.0  # dBFS

# group: (measure, LUFS)
LOUDNESS = {
    "explosion": ("momentary", -11.0),
    "gunfire": ("momentary", -17.0),
    "voice": ("momentary", -21.0),
    "call": ("momentary", -20.0),
    "impact": ("momentary", -25.0),
    "feedback": ("momentary", -26.0),
    "mechanics": ("momentary", -26.0),
    "footsteps": ("momentary", -28.0),
    "casing": ("momentary", -33.0),
    "interface": ("momentary", -37.0),
    "music": ("integrated", -28.0),
    "emitter": ("integrated", -27.0),
    "ambience": ("integrated", -45.0),
}


def loudness(x, measure):
    return s.momentary_loudness(x) if measure == "momentary" else s.integrated_loudness(x)


def _soften_peaks(x, knee_db):
    """Rounds off what rises above the knee towards the ceiling (a soft limiter on single
    samples): only the tips of the sharpest transients reach it."""
    knee = s.undb(knee_db)
    mag = np.abs(x)
    over = mag > knee
    room = s.undb(CEILING) - knee
    out = x.copy()
    out[over] = np.sign(x[over]) * (knee + room * np.tanh((mag[over] - knee) / room))
    return out


def normalise(x, group):
    """x brought to its group's loudness, its peaks kept under the ceiling."""
    measure, target = LOUDNESS[group]
    for _ in range(8):
        x = x * s.undb(target - loudness(x, measure))
        if s.peak_db(x) <= CEILING:
            return x
        x = _soften_peaks(x, CEILING - 6.0)
    raise SystemExit("peak %.1f dBFS over the %.1f dBFS ceiling at %.1f LUFS: lower the %s target or saturate "
                     "the sound" % (s.peak_db(x), CEILING, target, group))
