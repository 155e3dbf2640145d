#!/usr/bin/env python3
"""Measures the game's sound as a player hears it: the built game plays scripts in a window
(under Xvfb) while OpenAL Soft's wave writer records its output, and the recordings are measured.

  /usr/bin/python3 tools/measure_sound.py [BUILD_DIR]

- idle: ten seconds of a mission with nothing done, at each time of day: the share of 100 ms
  windows that are silent (digital silence, and below -60 dBFS);
- direction: a soldier shooting from 25 degrees right of the view, head-related filtering off
  (tests/scenes/sound_shot.json): how much louder each shot is on the right (its first 150 ms);
- rooms: the player's pistol in the open, a small room, a hall and a warehouse, with no ambience
  under it (tests/scenes/sound_rooms.json): how long each shot rings, until 60 dB under its peak;
- the loudest sample of every recording.
"""

import os
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np

ROOT = Path(__file__).resolve().parents[1]

MISSION = """set-pref fireline.hrtf int 0
set-pref SelectMode int 1
set-pref SelectLevel int 1
set-pref SelectMap int {map}
start Mode1
wait 12
press Canvas/InstructionPanel/OK
"""
IDLE = MISSION + "wait 12\n"
# One soldier 15 m off in the open air, shooting at the player (tests/scenes/sound_shot.json).
SHOT = """set-pref fireline.hrtf int 0
start sound_shot
frames 2
look-at Soldier/Head
turn -25
wait 8
"""
SHOTS = "".join("move-to %s\nlook-at %s\nwait 1.5\nfire 1\nwait 4\n" % spot for spot in (
    ("0,0,0", "0,1.6,5"), ("40,0,0", "40,1.6,5"), ("-40,0,0", "-40,1.6,5"), ("0,0,80", "0,1.6,85")))
ROOMS = "start sound_rooms\nframes 2\n" + SHOTS


def record(game, scratch, name, script, scenes=False):
    """Plays the script in a window; returns the recording (frames by channels) and its rate."""
    wav, conf, text = (Path(scratch) / (name + ext) for ext in (".wav", ".conf", ".script"))
    conf.write_text("[general]\ndrivers = wave\n[wave]\nfile = %s\n" % wav)
    text.write_text(script)
    command = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", str(game), "script", str(text), "--temp-data-dir",
               "--windowed"] + (["--scenes", str(ROOT / "tests" / "scenes")] if scenes else [])
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, env=dict(os.environ, ALSOFT_CONF=str(conf)))
    return read_wave(wav)


def read_wave(path):
    raw = path.read_bytes()
    at, channels, rate, bits, data = 12, 2, 44100, 32, b""
    while at < len(raw):
        chunk, size = raw[at:at + 4], int.from_bytes(raw[at + 4:at + 8], "little")
        body = raw[at + 8:at + 8 + size]
        if chunk == b"fmt ":
            channels, rate = int.from_bytes(body[2:4], "little"), int.from_bytes(body[4:8], "little")
            bits = int.from_bytes(body[14:16], "little")
        elif chunk == b"data":
            data = body
        at += 8 + size + (size & 1)
    x = np.frombuffer(data, "<f4" if bits == 32 else "<i2").astype(np.float64)
    return (x if bits == 32 else x / 32768).reshape(-1, channels), rate


def levels(x, rate, window):
    """dB of each window's mean power (all channels)."""
    n = int(rate * window)
    w = x[: len(x) // n * n].reshape(-1, n, x.shape[1])
    return 10 * np.log10((w ** 2).mean(axis=(1, 2)) + 1e-20), w


def onsets(db, jump=12, floor=-60, gap=20):
    """Windows where the level leaps `jump` dB over the 10 before it."""
    found = []
    for i in range(10, len(db)):
        if db[i] > floor and db[i] - db[i - 10:i].mean() > jump and (not found or i - found[-1] > gap):
            found.append(i)
    return found


def ring_time(db, onset):
    """Seconds from a shot until it has died away, 60 dB under its peak."""
    target = db[onset:onset + 10].max() - 60
    end = onset
    while end < len(db) - 10 and (db[end:end + 10] > target).any():
        end += 1
    return (end - onset) * 0.01


def main():
    build = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build"
    game = build / "fireline"
    peaks = []
    with tempfile.TemporaryDirectory() as scratch:
        for map_number, when in ((1, "day"), (2, "dusk"), (3, "night")):
            x, rate = record(game, scratch, "idle_" + when, IDLE.format(map=map_number))
            peaks.append(np.abs(x).max())
            stretch = x[-int(10.5 * rate):-int(0.5 * rate)]  # the last ten seconds, standing still
            db, w = levels(stretch, rate, 0.1)
            digital = (np.abs(w).max(axis=(1, 2)) == 0).mean()
            print("idle, %-5s: %3d windows of 100 ms, %.0f%% digital silence, %.0f%% below -60 dBFS, median "
                  "%.1f dBFS, quietest %.1f dBFS" % (when, len(db), 100 * digital, 100 * (db < -60).mean(),
                                                     np.median(db), db.min()))

        x, rate = record(game, scratch, "shot", SHOT, scenes=True)
        peaks.append(np.abs(x).max())
        stretch = x[-8 * rate:]
        db, _ = levels(stretch, rate, 0.01)
        for i in onsets(db, floor=-30):  # his shots; his steps and calls are quieter
            part = stretch[int(i * 0.01 * rate):int((i * 0.01 + 0.15) * rate)]
            left, right = ((part[:, c] ** 2).sum() for c in (0, 1))
            print("shot 25 degrees right, at %.2f s: right %.1f dB above left" % (i * 0.01, 10 * np.log10(right / left)))

        x, rate = record(game, scratch, "rooms", ROOMS, scenes=True)
        peaks.append(np.abs(x).max())
        db, _ = levels(x, rate, 0.01)
        for place, i in zip(("open air", "small room", "hall", "warehouse"), onsets(db, jump=20, floor=-40, gap=100)):
            print("pistol shot in the %-10s: rings %.2f s" % (place, ring_time(db, i)))
    print("loudest sample of all the recordings: %.1f dBFS" % (20 * np.log10(max(peaks))))


if __name__ == "__main__":
    main()
