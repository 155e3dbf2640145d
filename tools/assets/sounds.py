#!/usr/bin/env python3
"""Generate Fireline's sounds: assets/sounds/, 44100 Hz.

Effects are 16-bit mono PCM WAV, so the game can place them in the world; an event heard often
(a gun's shot, an impact or a footstep on each surface, a spent case, an explosion, a soldier's
call) has several takes, <name>_1.wav to <name>_N.wav, of which the game plays one at random.
Looping sounds are Ogg Vorbis: the things that hum in a level (mono, placed) and the ambience
beds of the open air (stereo). Everything is synthesised in tools/assets/lib from seeded noise,
sines and struck-object modes; the soldiers' calls and the radio's chatter are spoken by
espeak-ng and put through a shout or a field radio. Nothing is recorded or taken from elsewhere.

Each file is brought to its group's loudness (lib/mix.py, EBU R128), so the mix is set by
construction. The script owns assets/sounds: it deletes the folder and writes it again, prints
each file's figures and fails if one would clip. docs/assets.md lists the sounds and what plays
them.
"""

import shutil
import sys
import tempfile
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))
import mix  # noqa: E402
import sfx_ambience as ambience  # noqa: E402
import sfx_guns as guns  # noqa: E402
import sfx_people as people  # noqa: E402
import sfx_world as world  # noqa: E402
import synth as s  # noqa: E402
from asset_paths import SOUNDS  # noqa: E402

SURFACES = ("dirt", "concrete", "wood", "metal")


def effects():
    """(name, group, takes, make) for every WAV set, in a fixed order; make(rng, take)."""
    table = [(name, "gunfire", 4, lambda rng, k, g=g: guns.gunshot(rng, g)) for name, g in guns.GUNS.items()]
    table += [
        ("reload_pistol", "mechanics", 3, lambda rng, k: guns.reload_pistol(rng)),
        ("reload_rifle", "mechanics", 3, lambda rng, k: guns.reload_rifle(rng)),
        ("reload_shotgun", "mechanics", 3, lambda rng, k: guns.reload_shotgun(rng)),
        ("reload_machine_gun", "mechanics", 3, lambda rng, k: guns.reload_machine_gun(rng)),
        ("empty_click", "mechanics", 3, lambda rng, k: guns.empty_click(rng)),
        ("explosion", "explosion", 4, lambda rng, k: guns.explosion(rng)),
    ]
    table += [("casing_" + f, "casing", 4, lambda rng, k, f=f: guns.casing(rng, f)) for f in SURFACES]
    table += [("footstep_" + f, "footsteps", 5, lambda rng, k, f=f: world.footstep(rng, f)) for f in SURFACES]
    table += [("impact_" + f, "impact", 4, lambda rng, k, f=f: world.impact(rng, f)) for f in SURFACES + ("body",)]
    table += [
        ("death", "voice", 3, lambda rng, k: people.death(rng)),
        ("hurt", "voice", 4, lambda rng, k: people.hurt(rng)),
        ("head_shot", "impact", 3, lambda rng, k: people.head_shot(rng)),
    ]
    table += [(name, "call", len(lines), lambda rng, k, n=name: people.call(rng, n, k))
              for name, lines in people.CALLS.items()]
    table += [
        ("hit_marker", "feedback", 1, lambda rng, k: people.hit_marker(rng)),
        ("hit_marker_head", "feedback", 1, lambda rng, k: people.hit_marker_head(rng)),
        ("hit_marker_kill", "feedback", 1, lambda rng, k: people.hit_marker_kill(rng)),
        ("click", "interface", 1, lambda rng, k: people.click(rng)),
        ("click_back", "interface", 1, lambda rng, k: people.click_back(rng)),
        ("purchase", "interface", 1, lambda rng, k: people.purchase(rng)),
    ]
    return table


def loops():
    """(name, group, make) for every Ogg loop; make(rng) gives mono (n,) or stereo (2, n)."""
    table = [
        ("emit_generator", "emitter", world.generator),
        ("emit_flag", "emitter", world.flag),
        ("emit_forklift", "emitter", world.forklift),
        ("emit_radio", "emitter", people.radio_chatter),
    ]
    table += [(name, "ambience", lambda rng, m=make, t=seconds: m(rng, t))
              for name, (seconds, make) in ambience.BEDS.items()]
    return table


def report(name, group, x, path):
    measure = mix.LOUDNESS[group][0]
    print("%-24s %-14s %6.2f s %7.1f dBFS %7.1f LUFS %-10s %8d bytes" % (
        name, group, s.seconds(np.atleast_2d(x).shape[-1]), s.peak_db(x), mix.loudness(x, measure), measure,
        path.stat().st_size))


def main():
    if SOUNDS.exists():
        shutil.rmtree(SOUNDS)
    SOUNDS.mkdir(parents=True)
    seed = 0
    for name, group, takes, make in effects():
        for k in range(takes):
            seed += 1
            x = mix.normalise(make(np.random.default_rng(seed), k), group)
            path = SOUNDS / ("%s.wav" % name if takes == 1 else "%s_%d.wav" % (name, k + 1))
            s.write_wav(path, x)
            report(path.stem, group, x, path)
    with tempfile.TemporaryDirectory() as scratch:
        for serial, (name, group, make) in enumerate(loops(), start=1):
            seed += 1
            x = mix.normalise(make(np.random.default_rng(seed)), group)
            path = SOUNDS / (name + ".ogg")
            s.write_ogg(path, x, scratch, quality=3, serial=100 + serial)
            report(name, group, x, path)
    files = sorted(SOUNDS.iterdir())
    print("sounds: %d files, %d bytes in %s" % (len(files), sum(f.stat().st_size for f in files),
                                               SOUNDS.relative_to(SOUNDS.parents[1])))


if __name__ == "__main__":
    main()
