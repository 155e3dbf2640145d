#!/usr/bin/env python3
"""Plays the playtest's full table and writes it to docs/fairness.md: every level of both modes,
every difficulty, both skills, seeds 1..20 (by default), each run by the playtest player from a
fresh save.

    tools/fairness_doc.py [--fireline build/fireline] [--seeds 1-20] [--out docs/fairness.md]"""
import argparse
import collections
import json
import os
import pathlib
import re
import subprocess

ROOT = pathlib.Path(__file__).resolve().parent.parent
LINE = re.compile(r"^M(\d) L(\d+) (\w+)\s+(\w+)\s+seed\s+(\d+) \| (.+)$")


def fields(rest):
    parts = [p.strip() for p in rest.split(" | ")]
    out = {"outcome": parts[0], "cause": parts[-1]}
    for p in parts[1:-1]:
        m = re.match(r"(\w+)\s+(-?[\d.]+)", p)
        if m:
            out[m.group(1)] = float(m.group(2))
        elif p.endswith(" s"):
            out["seconds"] = float(p[:-2])
    return out


def pistol_rounds():
    """The pistol's clip and spare rounds as the mission's player template gives them."""
    player = json.loads((ROOT / "scenes" / "templates" / "mission_player.json").read_text())
    pistol = next(o for o in walk(player) if o.get("name") == "Slot0")
    gun = next(c for c in pistol["components"] if c["type"] == "mission_weapon")
    return f"{gun['rounds_in_clip']} rounds in the clip and {gun['spare_ammo']} spare"


def walk(node):
    yield node
    for child in node.get("children", []):
        yield from walk(child)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--fireline", default=str(ROOT / "build" / "fireline"))
    ap.add_argument("--seeds", default="1-20")
    ap.add_argument("--out", default=str(ROOT / "docs" / "fairness.md"))
    args = ap.parse_args()
    command = ["playtest", "--level", "all", "--difficulty", "all", "--skill", "all", "--seeds", args.seeds]
    done = subprocess.run([args.fireline, *command], capture_output=True, text=True, cwd=ROOT,
                          env=dict(os.environ, FIRELINE_HOME=str(ROOT)))
    if done.returncode != 0:
        print(done.stdout[-2000:], done.stderr[-2000:])
        return 1
    text = done.stdout
    table = text[text.index("\n| mode |") + 1:].rstrip("\n")
    runs = collections.defaultdict(list)
    for line in text.splitlines():
        m = LINE.match(line)
        if m:
            runs[int(m.group(1)), int(m.group(2)), m.group(3), m.group(4)].append(fields(m.group(6)))
    detail = ["| mode | level | skill | difficulty | wins | health left when won | seconds when won | accuracy | boxes used |",
              "| --- | --- | --- | --- | --- | --- | --- | --- | --- |"]
    order = {"normal": 0, "hard": 1}
    for (mode, level, difficulty, skill), rs in sorted(runs.items(), key=lambda kv: (*kv[0][:2], kv[0][3],
                                                                                   order.get(kv[0][2], 2))):
        if difficulty not in order:
            continue
        won = [r for r in rs if r["outcome"] == "won"]
        mean = lambda xs, places=0: f"{sum(xs) / len(xs):.{places}f}" if xs else "-"
        detail.append(f"| {mode} | {level} | {skill} | {difficulty} | {len(won)}/{len(rs)} | "
                      f"{mean([r['health'] for r in won])} | {mean([r['seconds'] for r in won])} | "
                      f"{mean([r['accuracy'] for r in rs])}% | {mean([r['boxes'] for r in rs], 1)} |")
    doc = f"""# Fairness: the playtest player against every level

Made by `tools/fairness_doc.py`, which runs `fireline {' '.join(command)}`. Each run is the shipped
game from a fresh save (three health boxes, the pistol with {pistol_rounds()}), the mode, level and
difficulty chosen as a player chooses them, played by the playtest player (`src/app/playtest`): a
bot that presses the player's keys and buttons and knows only what a person could: soldiers in its
field of view and line of sight, shots and steps it hears (direction and rough distance), the HUD
and, now and then, the minimap. The novice reacts in 0.4 s, turns at 200°/s, aims 1.6° off, stands
to shoot and looks at the minimap every 12 s or so; the regular reacts in 0.25 s, turns at 320°/s,
aims 0.8° off, moves while he fights, tops up his clip and looks at the minimap every 4 s. A run
not won within {360} s of play is timed out.

## Wins

{table}

## Normal and hard, level by level

Hard is meant to be harder than normal on every level: fewer wins, or less health left.

{chr(10).join(detail)}
"""
    pathlib.Path(args.out).write_text(doc)
    print(f"wrote {args.out}")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
