"""Where the generators write: the committed asset folders of the game."""

from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
ASSETS = ROOT / "assets"
MODELS = ASSETS / "models"
TEXTURES = ASSETS / "textures"
MATERIALS = ASSETS / "materials"
PICTURES = ASSETS / "pictures"
SOUNDS = ASSETS / "sounds"
MUSIC = ASSETS / "music"
