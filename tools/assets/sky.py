#!/usr/bin/env python3
"""The sky's picture: assets/textures/sky.png, tiling, laid over the sky above the eye.

Red is cloud cover (soft heaps with wisps, 0 clear), green the stars (sparse points of a few
brightnesses, 0 between them). The sky shader thresholds the clouds by how cloudy the time of day
is and shows the stars only after dark.
"""

import sys
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))
import paint as p  # noqa: E402
from asset_paths import TEXTURES  # noqa: E402

SIZE = 512


def clouds(rng):
    s = (SIZE, SIZE)
    heaps = p.spectral_noise(s, rng, SIZE / 3, detail=6, beta=3.2)
    wisps = p.spectral_noise(s, rng, 24, detail=3, beta=1.6, stretch=(1.0, 2.5))
    return p.normalise(0.75 * heaps + 0.25 * wisps)


def stars(rng):
    field = np.zeros((SIZE, SIZE), np.float32)
    count = 900
    rows = rng.integers(0, SIZE, count)
    cols = rng.integers(0, SIZE, count)
    bright = rng.choice([0.35, 0.55, 0.8, 1.0], count, p=[0.45, 0.3, 0.17, 0.08])
    field[rows, cols] = bright
    # The brightest get a soft edge, so they hold a pixel or two when magnified.
    glow = p.blur(np.where(field >= 0.8, field, 0), 0.8)
    return np.maximum(field, p.normalise(glow) * 0.6)


def main():
    rng = p.generator("sky")
    picture = np.stack([clouds(rng), stars(rng), np.zeros((SIZE, SIZE), np.float32)], axis=-1)
    TEXTURES.mkdir(parents=True, exist_ok=True)
    p.save(TEXTURES / "sky.png", picture)


if __name__ == "__main__":
    main()
