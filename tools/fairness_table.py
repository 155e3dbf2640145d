#!/usr/bin/env python3
"""Plays every shipped level with the autopilot for a run of seeds and writes the table of wins
and health left to docs/fairness.md.

    tools/fairness_table.py [--fireline build/fireline] [--seeds 10] [--levels 10] [--difficulty 1] [--out docs/fairness.md]
    tools/fairness_table.py --levels 1 --seeds 3 --check   fails unless every run is won; writes nothing
    tools/fairness_table.py --seeds 0 --check              the perfect autopilot alone wins every level

Each run is a script: the mission of one level, its briefing confirmed once the longest briefing
has typed itself out, then `autopilot --human`
(and once `autopilot`, the perfect one); a run is won when the result screen shows the level
complete. Runs are repeatable: the seed fixes every chance in the game."""
import argparse
import concurrent.futures
import os
import pathlib
import re
import subprocess
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
MODES = (1, 2)
DIFFICULTIES = ("easy", "normal", "hard")

SCRIPT = """set-pref SelectMode int {mode}
set-pref SelectLevel int {level}
set-pref fireline.difficulty int {difficulty}
start Mode{mode}
wait 25
press Canvas/InstructionPanel/OK
frames 2
autopilot {human}180
show-hp Player
wait 3.5
expect-scene level_end
expect-active Canvas/LevelComplete
"""


def play(fireline, mode, level, seed, human, difficulty):
    """(won, health left) of one run."""
    text = SCRIPT.format(mode=mode, level=level, difficulty=difficulty, human="--human " if human else "")
    with tempfile.NamedTemporaryFile("w", suffix=".script", delete=False) as f:
        f.write(text)
    try:
        out = subprocess.run([fireline, "script", f.name, "--temp-data-dir", "--seed", str(seed)],
                             capture_output=True, text=True, cwd=ROOT, env=dict(os.environ, FIRELINE_HOME=str(ROOT)))
    finally:
        os.unlink(f.name)
    hp = re.search(r"-- Player: (-?[\d.]+) hit points", out.stdout)
    return out.returncode == 0, max(0.0, float(hp.group(1))) if hp else 0.0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--fireline", default=str(ROOT / "build" / "fireline"))
    ap.add_argument("--seeds", type=int, default=10)
    ap.add_argument("--levels", type=int, default=10, help="the first N levels of each mode")
    ap.add_argument("--check", action="store_true", help="exit 1 unless every run is won; write no table")
    ap.add_argument("--difficulty", type=int, default=1, choices=range(3))
    ap.add_argument("--out", default=str(ROOT / "docs" / "fairness.md"))
    args = ap.parse_args()
    seeds = range(1, args.seeds + 1)
    levels = range(1, args.levels + 1)
    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(6, os.cpu_count() or 1)) as pool:
        for mode in MODES:
            for level in levels:
                for seed in seeds:
                    jobs[mode, level, seed] = pool.submit(play, args.fireline, mode, level, seed, True, args.difficulty)
                jobs[mode, level, "perfect"] = pool.submit(play, args.fireline, mode, level, 1, False, args.difficulty)
    lines = [
        "# Fairness: the autopilot against every level",
        "",
        f"Made by `tools/fairness_table.py` on {DIFFICULTIES[args.difficulty]}. `--human` is the autopilot",
        "limited like a person (about 250 ms to react, a turn rate, aim error; it strafes while it",
        "fights); the perfect one looks straight at its mark and stands. Both play the level's objective",
        f"once the soldiers are down. Wins are of {args.seeds} runs with seeds 1..{args.seeds}; health is",
        "the average left at the end of the won runs.",
        "",
        f"| mode | level | human wins of {args.seeds} | human health left | perfect won | perfect health left |",
        "| --- | --- | --- | --- | --- | --- |",
    ]
    for mode in MODES:
        for level in levels:
            runs = [jobs[mode, level, seed].result() for seed in seeds]
            won = [hp for ok, hp in runs if ok]
            health = f"{sum(won) / len(won):.0f}" if won else "-"
            perfect_ok, perfect_hp = jobs[mode, level, "perfect"].result()
            lines.append(f"| {mode} | {level} | {len(won)} | {health} | {'yes' if perfect_ok else 'no'} | "
                         f"{perfect_hp:.0f} |")
    print("\n".join(lines))
    if args.check:
        lost = [key for key, job in jobs.items() if not job.result()[0]]
        for mode, level, seed in lost:
            print(f"lost: mode {mode} level {level} seed {seed}")
        return 1 if lost else 0
    pathlib.Path(args.out).write_text("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
