"""The game's icon for the desktop entry: the tank, turret turned to the viewer, on a round
orange badge, rendered at 512 x 512 on a transparent background into assets/pictures/icon.png.

Run in Blender after textures: it builds the tank of props.blender.py.
"""

import importlib.util
import math
import sys
from pathlib import Path

import bpy

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE / "lib"))
import blend  # noqa: E402
from asset_paths import PICTURES  # noqa: E402

ORANGE, SLATE = (0.79, 0.25, 0.03), (0.015, 0.018, 0.022)  # the interface's accent, on dark
# A warm sun high on the left and a blue sky.
SUN = (("sun", 4.0, (1.0, 0.95, 0.85), (math.radians(45), 0, math.radians(30))),)
SKY = (0.45, 0.55, 0.7)


def load_props():
    spec = importlib.util.spec_from_file_location("props", HERE / "props.blender.py")
    props = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(props)
    return props


def main():
    blend.reset()
    load_props().tank("tank")
    bpy.data.objects["turret"].rotation_euler.z = math.radians(-25)
    bpy.context.view_layer.update()
    yaw, pitch = math.radians(40), math.radians(20)
    towards_camera = (math.sin(yaw) * math.cos(pitch), -math.cos(yaw) * math.cos(pitch), math.sin(pitch))
    blend.render_picture(PICTURES / "icon.png", (512, 512), towards_camera, margin=0.04, samples=64,
                         lights=SUN, sky=SKY, seed=0, fit="boxes", badge=(ORANGE, SLATE), palette=False)


if __name__ == "__main__":
    main()
