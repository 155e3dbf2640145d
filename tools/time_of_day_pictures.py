#!/usr/bin/env python3
"""Pictures of the maps at each time of day, taken by the game itself.

    tools/time_of_day_pictures.py [--fireline build/fireline]

Writes assets/pictures/maps/{day,dusk,night}.png (the village from a roof, for the map screen's
buttons) and docs/screenshots/{village,depot}_{day,dusk,night}.png (the README's), drawn at high
quality from `fireline screenshot --world` with the map screen's choice ("SelectMap" 1, 2, 3)
saved first, without the player's gun. Needs a display (run it under xvfb-run).
"""

import argparse
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TIMES = {"day": 1, "dusk": 2, "night": 3}
# Where each map is seen from: its mode, a level, the seconds its briefing takes, the eye, the look.
VIEWS = {
    "village": (1, 1, 12, "21,6,11", "-6,3,30"),
    "depot": (2, 2, 16, "-12,0,-2", "20,4,24"),
}


def shoot(fireline, view, when, out, size):
    mode, level, briefing, eye, target = VIEWS[view]
    script = "\n".join([
        f"set-pref SelectMode int {mode}", f"set-pref SelectLevel int {level}",
        f"set-pref SelectMap int {TIMES[when]}", "set-pref fireline.quality int 2",
        f"start Mode{mode}", f"wait {briefing}", "press Canvas/InstructionPanel/OK", "frames 2",
        "hide Player/Camera/Weapons", f"move-to {eye}", f"look-at {target}", "wait 0.5", ""])
    with tempfile.NamedTemporaryFile("w", suffix=".script") as f:
        f.write(script)
        f.flush()
        subprocess.run([fireline, "screenshot", "main_menu", str(out), "--script", f.name, "--world", "--size", size],
                       check=True, stdout=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--fireline", default=str(ROOT / "build" / "fireline"))
    args = parser.parse_args()
    maps = ROOT / "assets" / "pictures" / "maps"
    maps.mkdir(parents=True, exist_ok=True)
    for when in TIMES:
        shoot(args.fireline, "village", when, maps / f"{when}.png", "480x330")
        for view in VIEWS:
            shoot(args.fireline, view, when, ROOT / "docs" / "screenshots" / f"{view}_{when}.png", "1280x720")
    return 0


if __name__ == "__main__":
    sys.exit(main())
