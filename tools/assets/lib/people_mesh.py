"""Blender helpers shared by the character and gun generators: low-poly parts built into one
bmesh with their UVs placed in an atlas tile, materials that show the atlas, glTF export with the
settings of docs/assets.md, and still pictures on a transparent background.

Runs inside Blender 3.4 only.
"""

import math
import tempfile
from pathlib import Path

import bmesh
import bpy
import numpy as np
from mathutils import Matrix, Vector
from PIL import Image

import people_paint as paint

ROOT = Path(__file__).resolve().parents[3]
ASSETS = ROOT / "assets"
FPS = 30


def reset_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps = FPS
    scene.frame_start = 0
    return scene


def tile_rect(tile):
    """The UV rectangle (u0, v0, u1, v1) of an atlas tile, inside its margin (Blender's v is up)."""
    row, col = divmod(tile, paint.GRID)
    m = paint.MARGIN / paint.ATLAS
    step = 1.0 / paint.GRID
    return (col * step + m, 1.0 - (row + 1) * step + m, (col + 1) * step - m, 1.0 - row * step - m)


def unique(items):
    """Items without repeats, in first-seen order (sets of bmesh elements order by address,
    which would change the output from run to run)."""
    return list(dict.fromkeys(items))


class PartMesh:
    """One object's geometry, grown part by part. Each part lands in one atlas tile and, for
    skinned meshes, is bound whole to one bone."""

    def __init__(self):
        self.bm = bmesh.new()
        self.uv = self.bm.loops.layers.uv.verify()
        self.deform = self.bm.verts.layers.deform.verify()
        self.groups = []

    def _finish(self, verts, tile, frame, bone, projection):
        faces = unique(f for v in verts for f in v.link_faces)
        bmesh.ops.recalc_face_normals(self.bm, faces=faces)
        inv = frame.inverted()
        local = {v: inv @ v.co for v in verts}
        lo = Vector([min(c[i] for c in local.values()) for i in range(3)])
        hi = Vector([max(c[i] for c in local.values()) for i in range(3)])
        size = max(max(hi - lo), 1e-6)
        u0, v0, u1, v1 = tile_rect(tile)
        for f in faces:
            if projection == "cylinder":
                uvs = self._cylinder_uvs(f, local, lo, hi)
            else:
                n = inv.to_3x3() @ f.normal
                axis = max(range(3), key=lambda i: abs(n[i]))
                a, b = [i for i in range(3) if i != axis]
                uvs = [((local[l.vert][a] - lo[a]) / size, (local[l.vert][b] - lo[b]) / size)
                       for l in f.loops]
            for l, (s, t) in zip(f.loops, uvs):
                l[self.uv].uv = (u0 + s * (u1 - u0), v0 + t * (v1 - v0))
        if bone is not None:
            if bone not in self.groups:
                self.groups.append(bone)
            g = self.groups.index(bone)
            for v in verts:
                v[self.deform][g] = 1.0
        return verts

    @staticmethod
    def _cylinder_uvs(face, local, lo, hi):
        """Around the local Z axis with the front (-Y) in the middle of the tile; faces across
        the seam at the back are pinned to its edge."""
        us = [(math.atan2(local[l.vert].x, -local[l.vert].y) / (2 * math.pi) + 0.5) for l in face.loops]
        if max(us) - min(us) > 0.5:
            us = [1.0 if u < 0.5 else u for u in us]
        hz = max(hi.z - lo.z, 1e-6)
        return [(u, (local[l.vert].z - lo.z) / hz) for u, l in zip(us, face.loops)]

    def box(self, size, center, tile, bone=None, bevel=0.0, rotation=None):
        rot = (rotation or Matrix.Identity(3)).to_4x4()
        frame = Matrix.Translation(Vector(center)) @ rot
        m = frame @ Matrix.Diagonal(Vector((*size, 1.0)))
        verts = bmesh.ops.create_cube(self.bm, size=1.0, matrix=m)["verts"]
        if bevel > 0:
            edges = unique(e for v in verts for e in v.link_edges)
            geom = bmesh.ops.bevel(self.bm, geom=edges + list(verts), offset=bevel, segments=1,
                                   affect="EDGES", profile=0.5)
            verts = [v for v in unique([v for f in geom["faces"] for v in f.verts] + verts)
                     if v.is_valid]
        return self._finish(verts, tile, frame, bone, "box")

    def limb(self, p0, p1, r0, r1, tile, bone=None, sides=8, squash=(1.0, 1.0), cap=True):
        """A tapered cylinder from p0 (radius r0) to p1 (radius r1)."""
        p0, p1 = Vector(p0), Vector(p1)
        axis = p1 - p0
        rot = Vector((0, 0, 1)).rotation_difference(axis.normalized()).to_matrix().to_4x4()
        frame = Matrix.Translation((p0 + p1) / 2) @ rot
        m = frame @ Matrix.Diagonal(Vector((squash[0], squash[1], 1.0, 1.0)))
        verts = bmesh.ops.create_cone(self.bm, cap_ends=cap, cap_tris=False, segments=sides,
                                      radius1=r0, radius2=r1, depth=axis.length, matrix=m)["verts"]
        return self._finish(verts, tile, frame, bone, "box")

    def ball(self, center, radii, tile, bone=None, segments=(8, 6), projection="box", rotation=None,
             cut_below=None):
        """An ellipsoid; `cut_below` (local z, in units of the radius) trims the bottom (helmets)."""
        rot = (rotation or Matrix.Identity(3)).to_4x4()
        frame = Matrix.Translation(Vector(center)) @ rot
        m = frame @ Matrix.Diagonal(Vector((*radii, 1.0)))
        verts = bmesh.ops.create_uvsphere(self.bm, u_segments=segments[0], v_segments=segments[1],
                                          radius=1.0, matrix=m)["verts"]
        if cut_below is not None:
            inv = m.inverted()
            low = [v for v in verts if (inv @ v.co).z < cut_below - 1e-4]
            for v in low:
                co = inv @ v.co
                co.z = cut_below
                v.co = m @ co
            bmesh.ops.remove_doubles(self.bm, verts=verts, dist=1e-5)
            verts = [v for v in verts if v.is_valid]
        return self._finish(verts, tile, frame, bone, projection)

    def to_object(self, name, material, parent=None, origin=(0, 0, 0)):
        """The object, its origin at `origin` (in the coordinates the parts were built in)."""
        mesh = bpy.data.meshes.new(name)
        for v in self.bm.verts:
            v.co -= Vector(origin)
        bmesh.ops.triangulate(self.bm, faces=self.bm.faces[:])
        # Some bmesh operators order new elements by memory address; sort them by place.
        def place(f):
            c = f.calc_center_median()
            return tuple(round(x, 4) for x in (*c, *f.normal)) + (len(f.verts),)
        for i, f in enumerate(sorted(self.bm.faces, key=place)):
            f.index = i
        self.bm.faces.sort()
        for i, vert in enumerate(sorted(self.bm.verts, key=lambda e: tuple(round(x, 4) for x in e.co))):
            vert.index = i
        self.bm.verts.sort()
        self.bm.to_mesh(mesh)
        self.bm.free()
        mesh.materials.append(material)
        # Rounded parts shade smooth, corners of boxes stay sharp.
        for poly in mesh.polygons:
            poly.use_smooth = True
        mesh.use_auto_smooth = True
        mesh.auto_smooth_angle = math.radians(50)
        obj = bpy.data.objects.new(name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        for bone in self.groups:
            obj.vertex_groups.new(name=bone)
        obj.location = origin
        if parent is not None:
            obj.parent = parent
        return obj


def triangles(obj):
    obj.data.calc_loop_triangles()
    return len(obj.data.loop_triangles)


def make_material(name, base_png, normal_png, roughness, metallic=0.0):
    """A material that shows the atlas in Blender's own renders; the export keeps only its name."""
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    nodes, links = mat.node_tree.nodes, mat.node_tree.links
    bsdf = nodes["Principled BSDF"]
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = metallic
    tex = nodes.new("ShaderNodeTexImage")
    tex.image = bpy.data.images.load(str(base_png))
    links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
    ntex = nodes.new("ShaderNodeTexImage")
    ntex.image = bpy.data.images.load(str(normal_png))
    ntex.image.colorspace_settings.name = "Non-Color"
    nmap = nodes.new("ShaderNodeNormalMap")
    links.new(ntex.outputs["Color"], nmap.inputs["Color"])
    links.new(nmap.outputs["Normal"], bsdf.inputs["Normal"])
    return mat


def push_clip(id_owner, name, action):
    """Puts an action on its own NLA track named after the clip; the exporter writes one glTF
    animation per track name, gathering every object's track of that name. The track is muted
    so the scene (and the exported nodes' own transforms) stay in the rest pose."""
    ad = id_owner.animation_data or id_owner.animation_data_create()
    track = ad.nla_tracks.new()
    track.name = name
    track.mute = True
    track.strips.new(name, int(action.frame_range[0]), action)
    ad.action = None


def export_glb(path, objects):
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    bpy.ops.object.select_all(action="DESELECT")
    for obj in objects:
        obj.select_set(True)
    bpy.ops.export_scene.gltf(
        filepath=str(path), export_format="GLB", use_selection=True, export_image_format="NONE",
        export_tangents=True, export_normals=True, export_texcoords=True, export_colors=False,
        export_materials="EXPORT", export_yup=True, export_apply=False, export_animations=True,
        export_nla_strips=True, export_frame_range=False, export_force_sampling=True,
        export_def_bones=False, export_optimize_animation_size=True, export_skins=True, export_all_influences=False,
        export_morph=False, export_cameras=False, export_lights=False, export_extras=False)


def render_picture(path, size, camera_dir, margin=0.06, samples=48):
    """Renders the scene's visible meshes, framed to fill the picture, from `camera_dir` (a
    vector towards the camera) with a warm key light and a cool fill, on a transparent
    background, to an optimised palette PNG."""
    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = samples
    scene.cycles.use_denoising = False
    scene.cycles.seed = 1
    scene.render.threads_mode = "FIXED"
    scene.render.threads = 6
    scene.render.film_transparent = True
    scene.render.resolution_x, scene.render.resolution_y = size
    scene.render.resolution_percentage = 100
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGBA"
    scene.view_settings.view_transform = "Standard"
    if scene.world is None:
        scene.world = bpy.data.worlds.new("studio")
    scene.world.use_nodes = True
    scene.world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.35, 0.38, 0.45, 1)
    scene.world.node_tree.nodes["Background"].inputs["Strength"].default_value = 0.8

    direction = Vector(camera_dir).normalized()
    orientation = (-direction).to_track_quat("-Z", "Y")
    right, up = orientation @ Vector((1, 0, 0)), orientation @ Vector((0, 1, 0))
    points = [o.matrix_world @ vert.co for o in scene.objects
              if o.type == "MESH" and not o.hide_render for vert in o.data.vertices]
    xs, ys = [p.dot(right) for p in points], [p.dot(up) for p in points]
    depth = max(p.dot(direction) for p in points)
    centre = right * (min(xs) + max(xs)) / 2 + up * (min(ys) + max(ys)) / 2
    aspect = size[0] / size[1]
    extent = max(max(xs) - min(xs), (max(ys) - min(ys)) * aspect)
    cam_data = bpy.data.cameras.new("picture_camera")
    cam_data.type = "ORTHO"
    cam_data.ortho_scale = extent * (1 + 2 * margin)
    cam = bpy.data.objects.new("picture_camera", cam_data)
    scene.collection.objects.link(cam)
    cam.location = centre + direction * (depth + 1.0)
    cam.rotation_euler = orientation.to_euler()
    scene.camera = cam
    lights = []
    for name, energy, colour, offset in (("key", 4.0, (1.0, 0.92, 0.8), (0.6, -0.4, 1.0)),
                                         ("fill", 1.2, (0.7, 0.8, 1.0), (-0.8, 0.3, 0.2))):
        ld = bpy.data.lights.new(name, "SUN")
        ld.energy = energy
        ld.color = colour
        ld.angle = math.radians(8)
        light = bpy.data.objects.new(name, ld)
        light.rotation_euler = (-Vector(offset)).to_track_quat("-Z", "Y").to_euler()
        scene.collection.objects.link(light)
        lights.append(light)
    with tempfile.TemporaryDirectory() as tmp:
        scene.render.filepath = str(Path(tmp) / "picture.png")
        bpy.ops.render.render(write_still=True)
        pixels = np.asarray(Image.open(scene.render.filepath).convert("RGBA"))
    paint.save_picture(pixels, path)
    for obj in [cam] + lights:
        bpy.data.objects.remove(obj)
