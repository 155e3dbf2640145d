"""The game's icon for the desktop entry: the tank, turret turned to the viewer, on a round
orange badge, rendered at 512 x 512 on a transparent background into assets/pictures/icon.png.

Run in Blender after props and textures: it builds the tank the same way props.blender.py does.
"""

import importlib.util
import math
import sys
from pathlib import Path

import bpy

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE / "lib"))
import modelling as m  # noqa: E402

spec = importlib.util.spec_from_file_location("props", HERE / "props.blender.py")
props = importlib.util.module_from_spec(spec)
spec.loader.exec_module(props)

m.reset()
props.tank("tank")
bpy.data.objects["turret"].rotation_euler.z = math.radians(-25)
bpy.context.view_layer.update()
pictures = m.ASSETS / "pictures"
pictures.mkdir(parents=True, exist_ok=True)
ORANGE, SLATE = (0.79, 0.25, 0.03), (0.015, 0.018, 0.022)  # the interface's accent, on dark
m.studio(list(bpy.context.scene.objects), 512, pictures / "icon.png", yaw=40, pitch=20, samples=64,
         badge=(ORANGE, SLATE))
