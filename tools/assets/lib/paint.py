"""Tileable procedural painting with numpy: noise, cells, blurs, colour ramps, normal maps.

Every function takes its randomness from a numpy Generator passed in, and every field wraps at
its edges, so a texture made from them tiles and comes out the same on every run. Fields are
float32 arrays indexed [row, column]; row 0 is the top of the picture.
"""

import numpy as np
from PIL import Image


def generator(name):
    """A Generator seeded from a name, so adding a texture does not change the others."""
    seed = 0
    for ch in name.encode():
        seed = (seed * 131 + ch) % (2**32)
    return np.random.default_rng(seed)


def normalise(a):
    lo, hi = float(a.min()), float(a.max())
    return ((a - lo) / (hi - lo if hi > lo else 1.0)).astype(np.float32)


def spectral_noise(shape, rng, scale, detail=4.0, beta=3.0, stretch=(1.0, 1.0)):
    """Smooth noise in [0, 1] by filtering white noise in frequency space: features about
    `scale` pixels across with finer ones falling off as 1/f^beta, down to `detail` times finer.
    `stretch` (down, across) makes features that many times longer along that direction, so
    (4, 1) gives streaks running down the picture (rain streaks) and (1, 4) wood grain across."""
    h, w = shape
    fy = np.fft.fftfreq(h)[:, None] * stretch[0]
    fx = np.fft.fftfreq(w)[None, :] * stretch[1]
    f = np.sqrt(fx * fx + fy * fy)
    f0 = 1.0 / scale
    amp = np.where(f > 0, np.power(np.maximum(f, f0), -beta / 2.0), 0.0)
    amp *= np.exp(-np.square(f * scale / detail))
    spectrum = np.fft.fft2(rng.standard_normal(shape)) * amp
    return normalise(np.real(np.fft.ifft2(spectrum)))


def blur(a, sigma):
    """Gaussian blur that wraps at the edges; works on 2-D fields and on HxWxC pictures."""
    if sigma <= 0:
        return a
    h, w = a.shape[:2]
    fy = np.fft.fftfreq(h)[:, None]
    fx = np.fft.fftfreq(w)[None, :]
    kernel = np.exp(-2.0 * (np.pi * sigma) ** 2 * (fx * fx + fy * fy))
    if a.ndim == 3:
        kernel = kernel[:, :, None]
        return np.real(np.fft.ifft2(np.fft.fft2(a, axes=(0, 1)) * kernel, axes=(0, 1))).astype(np.float32)
    return np.real(np.fft.ifft2(np.fft.fft2(a) * kernel)).astype(np.float32)


def cells(shape, count, rng, jitter=1.0):
    """Jittered-grid cells, `count` (rows, columns) of them: distance to the nearest and
    second-nearest centre (in cell widths), and the id of the nearest cell."""
    h, w = shape
    cy, cx = count
    points = rng.random((cy, cx, 2)) * jitter + (1 - jitter) / 2
    ys = (np.arange(h) + 0.5) * cy / h
    xs = (np.arange(w) + 0.5) * cx / w
    gy, gx = np.floor(ys).astype(int), np.floor(xs).astype(int)
    best = np.full(shape, 9.0, np.float32)
    second = np.full(shape, 9.0, np.float32)
    ident = np.zeros(shape, np.int32)
    for oy in (-1, 0, 1):
        for ox in (-1, 0, 1):
            ny = (gy + oy) % cy
            nx = (gx + ox) % cx
            p = points[np.ix_(ny, nx)]
            py = gy[:, None] + oy + p[:, :, 0]
            px = gx[None, :] + ox + p[:, :, 1]
            d = np.hypot(ys[:, None] - py, xs[None, :] - px).astype(np.float32)
            cid = (ny[:, None] * cx + nx[None, :]).astype(np.int32)
            closer = d < best
            second = np.where(closer, best, np.minimum(second, d))
            ident = np.where(closer, cid, ident)
            best = np.where(closer, d, best)
    return best, second, ident


def per_cell(ident, rng, count):
    """One random value in [0, 1) per cell id, spread over the picture."""
    return rng.random(count)[ident].astype(np.float32)


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def posterise(a, levels, softness=0.15):
    """Flat bands of value with soft steps between them: the painted look."""
    scaled = a * levels
    base = np.floor(scaled)
    frac = scaled - base
    return np.clip((base + smoothstep(0.5 - softness, 0.5 + softness, frac)) / levels, 0, 1).astype(np.float32)


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return np.array([int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)], np.float32)


def mix(a, b, t):
    """Blend colours or pictures: t is a field (HxW) or a number."""
    t = np.asarray(t, np.float32)
    if t.ndim == 2:
        t = t[:, :, None]
    return (np.asarray(a, np.float32) * (1 - t) + np.asarray(b, np.float32) * t).astype(np.float32)


def fill(shape, colour):
    return np.broadcast_to(np.asarray(colour, np.float32), (shape[0], shape[1], 3)).copy()


def shade(picture, factor):
    """Multiply a picture's brightness by a field."""
    return (picture * np.asarray(factor, np.float32)[:, :, None]).astype(np.float32)


def grid_coords(shape):
    """Row and column coordinates in [0, 1)."""
    h, w = shape
    v = (np.arange(h, dtype=np.float32) + 0.5) / h
    u = (np.arange(w, dtype=np.float32) + 0.5) / w
    return np.broadcast_to(v[:, None], shape), np.broadcast_to(u[None, :], shape)


def courses(shape, rows, columns, rng, stagger=0.5, jitter=0.0):
    """A running-bond layout (bricks, tiles, planks, blocks): for every pixel the piece id and
    the distance to the piece's edge in pixels. Rows run left to right; each row is shifted by
    `stagger` of a piece, plus a random `jitter` of a piece."""
    h, w = shape
    v, u = grid_coords(shape)
    row = np.floor(v * rows).astype(np.int32)
    shift = (np.arange(rows) * stagger + rng.random(rows) * jitter)[row]
    x = u * columns + shift
    col = np.floor(x).astype(np.int32) % columns
    fx = x - np.floor(x)
    fy = v * rows - row
    piece_w, piece_h = w / columns, h / rows
    edge = np.minimum(np.minimum(fx, 1 - fx) * piece_w, np.minimum(fy, 1 - fy) * piece_h)
    return row * columns + col, edge.astype(np.float32), fx.astype(np.float32), fy.astype(np.float32)


def normal_map(height, strength):
    """Tangent-space normals from a height field (1 = up), OpenGL convention: green points up
    the picture. `strength` is the slope of a full 0..1 rise over one pixel."""
    dx = (np.roll(height, -1, axis=1) - np.roll(height, 1, axis=1)) * 0.5 * strength
    dy = (np.roll(height, 1, axis=0) - np.roll(height, -1, axis=0)) * 0.5 * strength  # rows grow downwards
    n = np.stack([-dx, -dy, np.ones_like(dx)], axis=-1)
    n /= np.linalg.norm(n, axis=-1, keepdims=True)
    return n * 0.5 + 0.5


def to_bytes(picture, levels=None):
    """uint8 picture; `levels` > 0 rounds each channel to that many steps, which keeps painted
    flat regions flat and the PNG small."""
    a = np.clip(picture, 0.0, 1.0)
    if levels:
        a = np.round(a * (levels - 1)) / (levels - 1)
    return np.round(a * 255.0).astype(np.uint8)


def save(path, picture, levels=None):
    a = to_bytes(picture, levels)
    mode = {3: "RGB", 4: "RGBA"}[a.shape[2]]
    Image.fromarray(a, mode).save(path, optimize=True)
