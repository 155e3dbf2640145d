"""Test models as another tool would write them, for the loader's tests (tests/fixtures/models).

Blender's glTF exporter with its usual settings (pictures inside the file, its own materials),
then changed the way other exporters write files: the node's transform as one matrix, a mesh made
in centimetres and lying on its back that the matrix stands up and scales to metres, and materials
with no name. The figure is 1.8 m tall once stood up, red above its middle and blue below, from its
picture; the game's material library knows none of its materials.

  foreign_figure.glb           the picture inside the file
  foreign_figure_external.glb  the same, its picture beside it in foreign_figure_stripes.png
"""

import json
import math
import struct
import sys
from pathlib import Path

import bpy
from mathutils import Matrix

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))
import blend  # noqa: E402
from asset_paths import ROOT  # noqa: E402

OUT = ROOT / "tests" / "fixtures" / "models"
HEIGHT_CM = 180
HALF_WIDTH_CM = 25
PICTURE = 32  # pixels a side


def stripes():
    """Red over blue; Blender's rows run from the bottom."""
    image = bpy.data.images.new("stripes", PICTURE, PICTURE, alpha=False)
    pixels = []
    for row in range(PICTURE):
        colour = (0.9, 0.1, 0.1, 1) if row >= PICTURE // 2 else (0.1, 0.2, 0.9, 1)
        pixels.extend(colour * PICTURE)
    image.pixels = pixels
    image.pack()
    return image


def figure():
    """A box lying along -Y in centimetres; its UVs climb with the height it will stand to."""
    w, h = HALF_WIDTH_CM, HEIGHT_CM
    corners = [(x, y, z) for y in (0, -h) for x in (-w, w) for z in (-w, w)]
    faces = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    mesh = bpy.data.meshes.new("figure")
    mesh.from_pydata(corners, [], faces)
    uv = mesh.uv_layers.new(name="UVMap")
    for loop in mesh.loops:
        y = corners[loop.vertex_index][1]
        uv.data[loop.index].uv = (0.5, min(max(-y / h, 0.02), 0.98))
    mat = bpy.data.materials.new("figure_surface")
    mat.use_nodes = True
    shader = mat.node_tree.nodes["Principled BSDF"]
    picture = mat.node_tree.nodes.new("ShaderNodeTexImage")
    picture.image = stripes()
    picture.interpolation = "Closest"
    mat.node_tree.links.new(picture.outputs["Color"], shader.inputs["Base Color"])
    shader.inputs["Roughness"].default_value = 0.7
    mesh.materials.append(mat)
    obj = bpy.data.objects.new("figure", mesh)
    bpy.context.scene.collection.objects.link(obj)
    # Stood up and brought to metres by the node's own transform, as other tools leave it. The
    # export is Blender's with its usual settings (pictures inside), not the game's own.
    obj.matrix_world = Matrix.Translation((0.3, 0, 0)) @ Matrix.Rotation(math.radians(-90), 4, "X") @ Matrix.Scale(0.01, 4)


def read_glb(path):
    data = path.read_bytes()
    length = struct.unpack_from("<I", data, 12)[0]
    document = json.loads(data[20:20 + length])
    rest = data[20 + length:]
    return document, rest


def write_glb(path, document, rest):
    text = json.dumps(document, separators=(",", ":"), sort_keys=True).encode()
    text += b" " * (-len(text) % 4)
    chunk = struct.pack("<II", len(text), 0x4E4F534A) + text
    path.write_bytes(struct.pack("<III", 0x46546C67, 2, 12 + len(chunk) + len(rest)) + chunk + rest)


def as_foreign(document):
    """Each node's translation, rotation and scale as one column-major matrix; materials unnamed."""
    for node in document["nodes"]:
        t = node.pop("translation", [0, 0, 0])
        x, y, z, w = node.pop("rotation", [0, 0, 0, 1])
        s = node.pop("scale", [1, 1, 1])
        r = [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
             [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
             [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]
        node["matrix"] = [round(r[row][col] * s[col], 6) for col in range(3) for row in range(3)]
        node["matrix"] = node["matrix"][0:3] + [0] + node["matrix"][3:6] + [0] + node["matrix"][6:9] + [0] + \
            [round(v, 6) for v in t] + [1]
    for material in document["materials"]:
        material.pop("name", None)
    document.pop("asset", None)
    document["asset"] = {"version": "2.0", "generator": "fireline foreign_models"}


def external_copy(document, rest, picture_name):
    """The same file with its picture moved beside it, named by address."""
    image = document["images"][0]
    view = document["bufferViews"][image.pop("bufferView")]
    bin_start = 8  # after the binary chunk's own header
    picture = rest[bin_start + view.get("byteOffset", 0):bin_start + view.get("byteOffset", 0) + view["byteLength"]]
    image.pop("mimeType", None)
    image["uri"] = picture_name
    return picture


def main():
    blend.reset()
    figure()
    OUT.mkdir(parents=True, exist_ok=True)
    inside = OUT / "foreign_figure.glb"
    bpy.ops.export_scene.gltf(filepath=str(inside), export_format="GLB", export_yup=True,
                              export_animations=False, export_cameras=False, export_lights=False)
    document, rest = read_glb(inside)
    as_foreign(document)
    write_glb(inside, document, rest)
    picture = external_copy(document, rest, "foreign_figure_stripes.png")
    (OUT / "foreign_figure_stripes.png").write_bytes(picture)
    write_glb(OUT / "foreign_figure_external.glb", document, rest)
    print("foreign models:", ", ".join(sorted(p.name for p in OUT.iterdir())))


if __name__ == "__main__":
    sys.exit(main())
