#!/usr/bin/env python3
"""Plays every shipped level of both modes with the perfect autopilot, which plays each kind of
objective (soldiers, drums and tanks, bombs to plant or defuse, hostages, a pilot, a guarded
zone), and fails unless each one ends on the result screen's "level complete". It plays on easy:
a check that every level's objective can be played to its end, not a measure of how hard the level
is (that is `fireline playtest`).

    tools/autopilot_levels.py [--fireline build/fireline] [--levels 10]"""
import argparse
import concurrent.futures
import os
import pathlib
import subprocess
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
MODES = (1, 2)

SCRIPT = """set-pref SelectMode int {mode}
set-pref SelectLevel int {level}
set-pref fireline.difficulty int 0
start Mode{mode}
wait 25
press Canvas/InstructionPanel/OK
frames 2
autopilot 180
wait 3.5
expect-scene level_end
expect-active Canvas/LevelComplete
"""


def won(fireline, mode, level):
    with tempfile.NamedTemporaryFile("w", suffix=".script", delete=False) as f:
        f.write(SCRIPT.format(mode=mode, level=level))
    try:
        out = subprocess.run([fireline, "script", f.name, "--temp-data-dir", "--seed", "1"], capture_output=True,
                             text=True, cwd=ROOT, env=dict(os.environ, FIRELINE_HOME=str(ROOT)))
    finally:
        os.unlink(f.name)
    return out.returncode == 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--fireline", default=str(ROOT / "build" / "fireline"))
    ap.add_argument("--levels", type=int, default=10, help="the first N levels of each mode")
    args = ap.parse_args()
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
        jobs = {(m, l): pool.submit(won, args.fireline, m, l) for m in MODES for l in range(1, args.levels + 1)}
    lost = [key for key, job in jobs.items() if not job.result()]
    for mode, level in lost:
        print(f"not won: mode {mode} level {level}")
    print(f"the perfect autopilot won {len(jobs) - len(lost)} of {len(jobs)} levels")
    return 1 if lost else 0


if __name__ == "__main__":
    raise SystemExit(main())
