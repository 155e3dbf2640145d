#!/usr/bin/env python3
"""The desktop's application icon at its usual sizes, scaled from the game's icon picture.

Reads assets/pictures/icon.png, which world_icon renders; this generator runs after it in name
order. Output, owned by this script: packaging/icons/hicolor/<N>x<N>/apps/fireline.png.
"""

import shutil
import sys
from pathlib import Path

from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))
from asset_paths import PICTURES, ROOT  # noqa: E402

PICTURE = PICTURES / "icon.png"
ICONS = ROOT / "packaging" / "icons"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)


def main():
    picture = Image.open(PICTURE).convert("RGBA")
    shutil.rmtree(ICONS, ignore_errors=True)
    for size in SIZES:
        out = ICONS / "hicolor" / f"{size}x{size}" / "apps" / "fireline.png"
        out.parent.mkdir(parents=True)
        picture.resize((size, size), Image.LANCZOS).save(out, optimize=True)


if __name__ == "__main__":
    main()
