#!/usr/bin/python3
"""Measures the contrast of every text on the game's screens, from screenshots.

Each screen is a moment of play (a script of tools/contrast_screens, docs/screenshots, or a
settings page). `fireline screenshot ... --texts` draws it twice, with and without the words, and
names every text drawn with its box and colour. The pixels a text's letters change are its
glyphs; for each of them the contrast ratio (WCAG 2: relative luminances, (L1 + 0.05) /
(L2 + 0.05)) of the text's colour against the picture without the words is taken, and a text
scores the tenth-worst percent of its glyphs. Texts on a greyed-out button (inactive) and texts
under a panel drawn over them (a question's backdrop) are left out, as they are not there to be
read.

    tools/text_contrast.py [--fireline build/fireline] [--min 4.5] [--only NAME] [--keep DIR]

Prints a line a screen (its lowest text) and the lowest of all; exits 1 when a text is below
--min. Needs a display (run it under xvfb-run) and python3-pil, python3-numpy.
"""

import argparse
import json
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np
from PIL import Image

ROOT = Path(__file__).resolve().parent.parent
SCREENS_DIR = ROOT / "tools" / "contrast_screens"
SHOTS_DIR = ROOT / "docs" / "screenshots"

# name: (scene, script, settings page)
SCREENS = {
    "main menu": ("main_menu", SHOTS_DIR / "main_menu.script", None),
    "mode screen": ("main_menu", SCREENS_DIR / "menu_modes.script", None),
    "gun store": ("main_menu", SHOTS_DIR / "gun_shop.script", None),
    "coin store": ("main_menu", SCREENS_DIR / "menu_coin_store.script", None),
    "special guns": ("main_menu", SCREENS_DIR / "menu_special_guns.script", None),
    "map screen": ("main_menu", SCREENS_DIR / "menu_maps.script", None),
    "level list": ("main_menu", SCREENS_DIR / "menu_levels.script", None),
    "daily bonus": ("main_menu", SCREENS_DIR / "menu_daily_bonus.script", None),
    "daily reward": ("main_menu", SCREENS_DIR / "menu_daily_reward.script", None),
    "daily reward's prize": ("main_menu", SCREENS_DIR / "menu_daily_prize.script", None),
    "quit question": ("main_menu", SCREENS_DIR / "menu_quit.script", None),
    "briefing": ("main_menu", SCREENS_DIR / "mission_briefing.script", None),
    "village mission": ("main_menu", SHOTS_DIR / "mission.script", None),
    "depot mission": ("main_menu", SHOTS_DIR / "depot.script", None),
    "captions": ("main_menu", SHOTS_DIR / "captions.script", None),
    "pause": ("main_menu", SCREENS_DIR / "mission_pause.script", None),
    "no health box": ("main_menu", SCREENS_DIR / "mission_no_health_box.script", None),
    "practice range": ("main_menu", SHOTS_DIR / "practice_range.script", None),
    "result, won": ("main_menu", SHOTS_DIR / "level_end.script", None),
    "result, lost": ("main_menu", SCREENS_DIR / "result_failed.script", None),
}
for page in ("controls", "keys", "video", "audio", "gameplay", "accessibility"):
    SCREENS[f"settings: {page}"] = ("main_menu", SHOTS_DIR / "mission.script", page)


def luminance(rgb):
    """WCAG relative luminance of sRGB colours in 0..1 (any shape, last axis RGB)."""
    c = np.where(rgb <= 0.04045, rgb / 12.92, ((rgb + 0.055) / 1.055) ** 2.4)
    return c @ np.array([0.2126, 0.7152, 0.0722])


def ratio(a, b):
    la, lb = luminance(a), luminance(b)
    return (np.maximum(la, lb) + 0.05) / (np.minimum(la, lb) + 0.05)


def text_contrasts(report_file):
    """(contrast, text) for each text to be read on the screen of one --texts report."""
    report = json.loads(report_file.read_text())
    height = report["height"]
    with_words = np.asarray(Image.open(report_file.with_suffix(".png")).convert("RGB"), dtype=float) / 255
    bare = np.asarray(Image.open(report_file.with_name(report_file.stem + ".bare.png")).convert("RGB"),
                      dtype=float) / 255
    out = []
    for t in report["texts"]:
        if t["inactive"] or t["covered"]:
            continue
        x0, y0, x1, y1 = t["box"]
        # Boxes count from the bottom; picture rows from the top.
        r0, r1 = max(0, int(height - y1)), min(height, int(np.ceil(height - y0)))
        c0, c1 = max(0, int(x0)), min(report["width"], int(np.ceil(x1)))
        if r1 <= r0 or c1 <= c0:
            continue
        drawn, behind = with_words[r0:r1, c0:c1], bare[r0:r1, c0:c1]
        glyphs = np.abs(drawn - behind).sum(axis=2) > 48 / 255
        if glyphs.sum() < 4:
            continue
        colour = np.array(t["color"][:3]), t["color"][3]
        background = behind[glyphs]
        letters = colour[1] * colour[0] + (1 - colour[1]) * background
        out.append((float(np.percentile(ratio(letters, background), 10)), t["text"]))
    return out


def shoot(fireline, name, scene, script, page, folder):
    stem = folder / name.replace(" ", "_").replace(":", "").replace(",", "").replace("'", "")
    cmd = [str(fireline), "screenshot", scene, str(stem.with_suffix(".png")), "--script", str(script),
           "--frames", "1", "--texts", str(stem.with_suffix(".json"))]
    if page:
        cmd += ["--settings", page]
    done = subprocess.run(cmd, capture_output=True, text=True, cwd=ROOT)
    if done.returncode != 0:
        sys.exit(f"{name}: {' '.join(cmd)} failed:\n{done.stdout}{done.stderr}")
    return stem.with_suffix(".json")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fireline", default=str(ROOT / "build" / "fireline"))
    parser.add_argument("--min", type=float, default=4.5, help="the lowest contrast allowed (4.5)")
    parser.add_argument("--only", action="append", help="measure only the screens of these names")
    parser.add_argument("--keep", help="keep the pictures and reports in this folder")
    args = parser.parse_args()
    folder = Path(args.keep) if args.keep else Path(tempfile.mkdtemp(prefix="fireline-contrast-"))
    folder.mkdir(parents=True, exist_ok=True)
    lowest, failed = None, []
    for name, (scene, script, page) in SCREENS.items():
        if args.only and name not in args.only:
            continue
        scores = text_contrasts(shoot(args.fireline, name, scene, script, page, folder))
        if not scores:
            print(f"{name:24} no text")
            continue
        worst = min(scores)
        print(f"{name:24} {len(scores):3} texts, lowest {worst[0]:5.2f}:1  {worst[1][:60]!r}")
        failed += [(name, s, t) for s, t in scores if s < args.min]
        if lowest is None or worst[0] < lowest[0]:
            lowest = (worst[0], name, worst[1])
    if lowest:
        print(f"lowest of all: {lowest[0]:.2f}:1 ({lowest[1]}: {lowest[2][:60]!r})")
    for name, s, t in failed:
        print(f"below {args.min}:1: {name}: {s:.2f}:1 {t[:70]!r}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
