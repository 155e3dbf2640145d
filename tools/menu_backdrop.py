#!/usr/bin/env python3
"""The main menu's backdrop: the first mission's village and its lamps, to look at, not to play in.

    tools/menu_backdrop.py

Writes scenes/templates/menu_backdrop.json from scenes/Mode1.json: its "Map" and the lamps of its
"Lighting" (tools/place_lamps.py), with only what draws kept (MeshRenderer, PointLight), so the
menu has no colliders, sounds or anything that acts. Run it again after the village changes; the
main menu stamps the template and lights it at dusk.
"""

import json
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SCENES = ROOT / "scenes"
DRAWN = {"MeshRenderer", "PointLight"}


def drawn_only(obj):
    """The object with the components that draw (a stamped template is kept: lamps only draw)."""
    if "template" in obj:
        return obj
    out = {k: v for k, v in obj.items() if k not in ("components", "children")}
    components = [c for c in obj.get("components", []) if c["type"] in DRAWN]
    if components:
        out["components"] = components
    children = [drawn_only(c) for c in obj.get("children", [])]
    if children:
        out["children"] = children
    return out


def main():
    village = json.loads((SCENES / "Mode1.json").read_text())["objects"]
    parts = [o for o in village if o["name"] in ("Map", "Lighting")]
    backdrop = {"name": "Backdrop", "children": [drawn_only(o) for o in parts]}
    (SCENES / "templates" / "menu_backdrop.json").write_text(json.dumps(backdrop, indent=1) + "\n")


if __name__ == "__main__":
    main()
