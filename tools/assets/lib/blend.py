"""The Blender side of every model generator: a clean scene, materials that show our textures in
Blender's own renders, mesh objects, glTF export with the settings of docs/assets.md, animation
clips, and still pictures on a transparent background.

Two ways to build a mesh sit on top of it: `solids` (the world's props and buildings, texture
coordinates in metres) and `atlas_parts` (characters and guns, each part in one atlas tile).
Runs inside Blender 3.4 only. Blender axes: Z up, a model faces -Y, its left is +X.
"""

import functools
import json
import math
import tempfile
from pathlib import Path

import bmesh
import bpy
import numpy as np
from mathutils import Vector
from mathutils.bvhtree import BVHTree
from PIL import Image

import atlas_paint
from asset_paths import MATERIALS, TEXTURES

FPS = 30


def reset():
    """An empty scene, its clips counted in frames of `FPS` from frame 0."""
    bpy.ops.wm.read_factory_settings(use_empty=True)
    _no_draco_check()
    scene = bpy.context.scene
    scene.render.fps = FPS
    scene.frame_start = 0
    return scene


def _no_draco_check():
    """Blender's glTF exporter reports its missing Draco library as an error at every export.
    Nothing here is ever Draco-compressed, so the exporter is told there is none without looking."""
    from io_scene_gltf2.io.com import gltf2_io_draco_compression_extension as draco
    draco.dll_exists = lambda quiet=False: False


# ---------------------------------------------------------------- materials

def material(name, base, normal=None, roughness=0.8, metallic=0.0, specular=None):
    """The material of that name, made on first use. It shows `base` (and the `normal` map) in
    our own renders; the export carries only its name and factors, and the game looks up its
    textures in assets/materials."""
    found = bpy.data.materials.get(name)
    if found:
        return found
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    nodes, links = mat.node_tree.nodes, mat.node_tree.links
    shader = nodes["Principled BSDF"]
    shader.inputs["Roughness"].default_value = roughness
    shader.inputs["Metallic"].default_value = metallic
    if specular is not None:
        shader.inputs["Specular"].default_value = specular
    image = nodes.new("ShaderNodeTexImage")
    image.image = bpy.data.images.load(str(base), check_existing=True)
    links.new(image.outputs["Color"], shader.inputs["Base Color"])
    if normal is not None:
        relief = nodes.new("ShaderNodeTexImage")
        relief.image = bpy.data.images.load(str(normal), check_existing=True)
        relief.image.colorspace_settings.name = "Non-Color"
        normal_map = nodes.new("ShaderNodeNormalMap")
        links.new(relief.outputs["Color"], normal_map.inputs["Color"])
        links.new(normal_map.outputs["Normal"], shader.inputs["Normal"])
    return mat


@functools.cache
def _world_entries():
    return json.loads((MATERIALS / "world.json").read_text())["materials"]


def world_entry(name):
    """A material's entry in assets/materials/world.json (written by textures.py)."""
    entries = _world_entries()
    if name not in entries:
        raise KeyError(f"no material '{name}' in assets/materials/world.json")
    return entries[name]


def world_material(name):
    entry = world_entry(name)
    return material(name, TEXTURES / entry["base"], roughness=entry.get("roughness", 0.8), specular=0.2)


def write_materials(name, materials):
    """assets/materials/<name>.json, the game's table of this generator's materials."""
    path = MATERIALS / f"{name}.json"
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps({"materials": materials}, indent=2, sort_keys=True) + "\n")


# ---------------------------------------------------------------- meshes and export

def mesh_object(name, bm, materials, smooth_angle, parent=None, location=(0, 0, 0)):
    """A mesh object linked to the scene from a finished bmesh (which it frees); edges sharper
    than `smooth_angle` (radians) shade hard."""
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    for mat in materials:
        mesh.materials.append(mat)
    mesh.use_auto_smooth = True
    mesh.auto_smooth_angle = smooth_angle
    obj = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(obj)
    obj.parent = parent
    obj.location = location
    return obj


def drawn(objects):
    """The meshes the game draws: all but the `col_` collision shapes."""
    return [obj for obj in objects if obj.type == "MESH" and not obj.name.startswith("col_")]


def triangles(objects):
    count = 0
    for obj in drawn(objects):
        obj.data.calc_loop_triangles()
        count += len(obj.data.loop_triangles)
    return count


def export_glb(path, objects=None):
    """Write `objects` (default: the whole scene) to a .glb: no images, tangents, +Y up, skins
    and the clips pushed by `push_clip`. Returns the drawn triangle count."""
    objects = list(bpy.context.scene.objects) if objects is None else objects
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    bpy.ops.object.select_all(action="DESELECT")
    for obj in objects:
        obj.select_set(True)
    bpy.ops.export_scene.gltf(
        filepath=str(path), export_format="GLB", use_selection=True, export_image_format="NONE",
        export_tangents=True, export_normals=True, export_texcoords=True, export_colors=True,
        export_materials="EXPORT", export_yup=True, export_apply=False, export_animations=True,
        export_nla_strips=True, export_frame_range=False, export_force_sampling=True,
        export_def_bones=False, export_optimize_animation_size=True, export_skins=True,
        export_all_influences=False, export_morph=False, export_cameras=False, export_lights=False,
        export_extras=False)
    return triangles(objects)


def _pieces(obj):
    """The runs of faces of an object joined by shared edges, in world space: (corners, tree)."""
    bm = bmesh.new()
    bm.from_mesh(obj.data)
    bm.transform(obj.matrix_world)
    pieces, seen = [], set()
    for face in bm.faces:
        if face in seen:
            continue
        group, todo = [], [face]
        seen.add(face)
        while todo:
            f = todo.pop()
            group.append(f)
            for e in f.edges:
                for g in e.link_faces:
                    if g not in seen:
                        seen.add(g)
                        todo.append(g)
        verts = unique(v for f in group for v in f.verts)
        index = {v: i for i, v in enumerate(verts)}
        corners = [v.co.copy() for v in verts]
        pieces.append((corners, BVHTree.FromPolygons(corners, [[index[v] for v in f.verts] for f in group])))
    bm.free()
    return pieces


def unique(items):
    """Items without repeats, in first-seen order (sets of bmesh elements order by address,
    which would change the output from run to run)."""
    return list(dict.fromkeys(items))


def loose_parts(objects, gap=0.0015):
    """The pieces of the drawn meshes (runs of faces joined by edges) that neither touch nor cut
    into the largest piece, directly or through other pieces: parts left floating in the air.
    Returns the middle of each."""
    bpy.context.view_layer.update()
    pieces = [p for obj in drawn(objects) for p in _pieces(obj)]
    boxes = [(Vector([min(c[i] for c in corners) for i in range(3)]), Vector([max(c[i] for c in corners) for i in range(3)]))
             for corners, _ in pieces]
    group = list(range(len(pieces)))

    def root(i):
        while group[i] != i:
            group[i] = group[group[i]]
            i = group[i]
        return i

    def near(a, b):
        if any(boxes[a][0][k] > boxes[b][1][k] + gap or boxes[b][0][k] > boxes[a][1][k] + gap for k in range(3)):
            return False
        (corners_a, tree_a), (corners_b, tree_b) = pieces[a], pieces[b]
        return (bool(tree_a.overlap(tree_b)) or any(tree_b.find_nearest(c, gap)[0] is not None for c in corners_a)
                or any(tree_a.find_nearest(c, gap)[0] is not None for c in corners_b))

    for a in range(len(pieces)):
        for b in range(a + 1, len(pieces)):
            if root(a) != root(b) and near(a, b):
                group[root(a)] = root(b)
    volume = [(hi - lo).x * (hi - lo).y * (hi - lo).z for lo, hi in boxes]
    body = root(max(range(len(pieces)), key=volume.__getitem__))
    return [(boxes[i][0] + boxes[i][1]) / 2 for i in range(len(pieces)) if root(i) != body]


# ---------------------------------------------------------------- ambient occlusion

AO_ATTRIBUTE = "ambient_occlusion"  # exported as the glTF attribute COLOR_0


def _hemisphere(count):
    """`count` directions spread evenly over the hemisphere around +Z, denser towards the pole
    as the cosine law weights them (a golden-angle spiral, the same on every run)."""
    golden = math.pi * (3 - math.sqrt(5))
    out = []
    for i in range(count):
        r = math.sqrt((i + 0.5) / count)
        out.append(Vector((r * math.cos(i * golden), r * math.sin(i * golden), math.sqrt(1 - r * r))))
    return out


def _rounded(v, places=4):
    return Vector(round(c, places) for c in v)


def bake_ambient_occlusion(objects=None, reach=1.5, rays=64, ground=True):
    """Bake how open to the sky each corner of the drawn meshes is into their colour attribute
    (grey, 1 = open, lower where the model itself or the ground it stands on, z = 0, hides the
    sky within `reach` metres), for the game to darken crevices, eaves and the feet of walls.
    Large flat faces get a band of corners half `reach` in from their edges first, for the
    shade to change at. Call it on a finished model (default: the whole scene) before
    `export_glb`."""
    objects = drawn(list(bpy.context.scene.objects) if objects is None else objects)
    for obj in objects:
        _prepare_for_shading(obj.data, reach / 2)
    bpy.context.view_layer.update()
    points, faces = [], []
    for obj in objects:
        base = len(points)
        points += [obj.matrix_world @ v.co for v in obj.data.vertices]
        faces += [[base + i for i in poly.vertices] for poly in obj.data.polygons]
    if ground:
        lo = Vector([min(p[i] for p in points) - reach for i in range(2)])
        hi = Vector([max(p[i] for p in points) + reach for i in range(2)])
        base = len(points)
        points += [Vector((lo.x, lo.y, 0)), Vector((hi.x, lo.y, 0)), Vector((hi.x, hi.y, 0)), Vector((lo.x, hi.y, 0))]
        faces.append([base, base + 1, base + 2, base + 3])
    tree = BVHTree.FromPolygons(points, faces)
    directions = _hemisphere(rays)
    for obj in objects:
        mesh = obj.data
        turn = obj.matrix_world.to_3x3().inverted().transposed()
        inward = _toward_own_faces(mesh)
        layer = mesh.color_attributes.new(AO_ATTRIBUTE, "BYTE_COLOR", "POINT")
        mesh.color_attributes.render_color_index = mesh.color_attributes.find(AO_ATTRIBUTE)
        for vertex in mesh.vertices:
            # Rounded: Blender's normals and transforms differ in their last bits from run to run,
            # enough to turn a ray grazing a wall, and the rebuild must come out byte for byte.
            normal = _rounded(turn @ vertex.normal).normalized()
            frame = normal.to_track_quat("Z", "Y").to_matrix()
            # A corner buried in a neighbouring part (a panel's edge inside its frame, a ceiling's
            # under the beams) would darken its whole face: it is measured a little way in on
            # its own faces instead, where the face shows.
            for step in (0.0, 0.1, 0.25, 0.5):
                start = _rounded(obj.matrix_world @ (vertex.co + inward[vertex.index] * step) + normal * 0.01)
                ao, buried = _openness(tree, start, [frame @ d for d in directions], reach)
                if not buried:
                    break
            layer.data[vertex.index].color = (ao, ao, ao, 1.0)


def _toward_own_faces(mesh):
    """For each corner, the way from it to the middle of the faces it belongs to."""
    sums = [Vector((0.0, 0.0, 0.0)) for _ in mesh.vertices]
    counts = [0] * len(mesh.vertices)
    for poly in mesh.polygons:
        for i in poly.vertices:
            sums[i] += poly.center
            counts[i] += 1
    return [sums[v.index] / counts[v.index] - v.co if counts[v.index] else Vector() for v in mesh.vertices]


def _openness(tree, start, rays, reach):
    """How open `start` is along `rays` (1 = nothing within `reach`), and whether it lies inside
    a solid (a quarter of the rays or more hit a face from behind)."""
    hidden, behind = 0.0, 0
    for ray in rays:
        _, hit_normal, _, distance = tree.ray_cast(start, ray, reach)
        if distance is not None:
            if hit_normal.dot(ray) > 0:
                behind += 1
                hidden += 1.0
            else:
                hidden += 1.0 - distance / reach
    return 1.0 - hidden / len(rays), behind * 4 >= len(rays)


def _prepare_for_shading(mesh, band):
    """Give every smooth patch its own corners, so a per-corner value can differ on the two
    sides of a hard edge (the export splits the corners there anyway, for the normals), and cut
    a band `band` metres wide along the edges of the flat faces that stand alone."""
    bm = bmesh.new()
    bm.from_mesh(mesh)
    hard = [e for e in bm.edges if not e.smooth or len(e.link_faces) != 2
            or not all(f.smooth for f in e.link_faces) or e.calc_face_angle(0.0) > mesh.auto_smooth_angle]
    bmesh.ops.split_edges(bm, edges=hard)
    bmesh.ops.join_triangles(bm, faces=bm.faces[:], angle_face_threshold=0.001, angle_shape_threshold=math.pi,
                             cmp_seam=True, cmp_sharp=True, cmp_uvs=True, cmp_materials=True)
    uv = bm.loops.layers.uv.active
    alone = [f for f in bm.faces if all(e.is_boundary for e in f.edges)]
    # Lone faces of other shapes (gable ends, arches) get a corner in their middle.
    bmesh.ops.poke(bm, faces=[f for f in alone if len(f.verts) != 4 and f.calc_area() > 4 * band * band])
    for face in [f for f in alone if f.is_valid and len(f.verts) == 4 and f.normal.z > -0.5]:
        _frame(bm, face, uv, band)  # undersides are left whole: nobody looks up at them
    bmesh.ops.triangulate(bm, faces=bm.faces[:], quad_method="BEAUTY", ngon_method="BEAUTY")
    bm.to_mesh(mesh)
    bm.free()


def _frame(bm, face, uv, band):
    """Cut a lone quad into a band `band` metres wide along its edges and an open middle: the
    sky it sees changes near its edges, where other parts meet it."""
    loops = list(face.loops)
    old = [l.vert for l in loops]
    corners = [l.vert.co.copy() for l in loops]
    uvs = [l[uv].uv.copy() for l in loops] if uv else None

    def cuts(length):
        return (0.0, band / length, 1.0 - band / length, 1.0) if length > 2.5 * band else (0.0, 1.0)

    across = max((corners[1] - corners[0]).length, (corners[2] - corners[3]).length)
    up = max((corners[3] - corners[0]).length, (corners[2] - corners[1]).length)
    us, vs = cuts(across), cuts(up)
    if len(us) == 2 or len(vs) == 2:
        return  # a strip or a small face: its corners are enough

    def at(values, s, t):
        return (values[0] * (1 - s) * (1 - t) + values[1] * s * (1 - t) + values[2] * s * t
                + values[3] * (1 - s) * t)

    verts = [[bm.verts.new(at(corners, s, t)) for s in us] for t in vs]
    for j in range(len(vs) - 1):
        for i in range(len(us) - 1):
            quad = bm.faces.new((verts[j][i], verts[j][i + 1], verts[j + 1][i + 1], verts[j + 1][i]), face)
            quad.smooth = face.smooth
            quad.material_index = face.material_index
            if uvs:
                for loop, (a, b) in zip(quad.loops, ((i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1))):
                    loop[uv].uv = at(uvs, us[a], vs[b])
    bmesh.ops.delete(bm, geom=[face], context="FACES_ONLY")
    bmesh.ops.delete(bm, geom=[v for v in old if not v.link_faces], context="VERTS")


# ---------------------------------------------------------------- clips

def smooth(x):
    """0 below 0, 1 above 1, an S-curve between."""
    x = max(0.0, min(1.0, x))
    return x * x * (3 - 2 * x)


def key_transform(obj, frame, matrix):
    """Key an object's place and turn (its local matrix) at `frame`."""
    obj.rotation_mode = "QUATERNION"
    loc, rot, _ = matrix.decompose()
    obj.location, obj.rotation_quaternion = loc, rot
    obj.keyframe_insert("location", frame=frame)
    obj.keyframe_insert("rotation_quaternion", frame=frame)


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


# ---------------------------------------------------------------- pictures

def towards(offset):
    """The turn of a sun shining from `offset` (a vector towards the light)."""
    return (-Vector(offset)).to_track_quat("-Z", "Y").to_euler()


# (name, energy, colour, turn): a warm key light and a cool fill, for shop cards.
CARD_LIGHTS = (("key", 4.0, (1.0, 0.92, 0.8), towards((0.6, -0.4, 1.0))),
               ("fill", 1.2, (0.7, 0.8, 1.0), towards((-0.8, 0.3, 0.2))))
CARD_SKY = (0.35, 0.38, 0.45)


def _plate(name, radius, colour, location, rotation):
    """A flat round plate of one unlit colour (linear RGB), facing along `rotation`'s +Z."""
    bm = bmesh.new()
    bmesh.ops.create_circle(bm, cap_ends=True, segments=64, radius=radius)
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    shader = mat.node_tree.nodes["Principled BSDF"]
    shader.inputs["Base Color"].default_value = (0, 0, 0, 1)
    shader.inputs["Specular"].default_value = 0.0
    shader.inputs["Emission"].default_value = (*colour, 1)
    shader.inputs["Emission Strength"].default_value = 1.0
    obj = mesh_object(name, bm, [mat], math.radians(30), location=location)
    obj.rotation_euler = rotation.to_euler()
    return obj


def render_picture(path, size, camera_dir, margin=0.06, samples=48, lights=CARD_LIGHTS,
                   sky=CARD_SKY, seed=1, fit="vertices", badge=None, palette=True):
    """Render the scene's visible meshes through an orthographic camera from `camera_dir` (a
    vector towards the camera), framed to fill the picture, on a transparent background.
    `fit` "boxes" frames the objects' bounding boxes instead of their corners. `badge` (fill and
    rim colours, linear RGB) puts a round plate behind them, a bold shape that still reads at
    icon sizes. `palette` writes a 256-colour PNG (shop cards lose nothing visible), otherwise
    full RGBA."""
    scene = bpy.context.scene
    for obj in scene.objects:
        obj.hide_render = obj.hide_render or obj.name.startswith("col_")
    shown = [o for o in drawn(scene.objects) if not o.hide_render]
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = samples
    scene.cycles.use_denoising = False
    scene.cycles.seed = seed
    scene.render.threads_mode = "FIXED"
    scene.render.threads = 6
    scene.render.film_transparent = True
    scene.render.resolution_x, scene.render.resolution_y = size
    scene.render.resolution_percentage = 100
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGBA"
    scene.render.image_settings.compression = 100
    scene.view_settings.view_transform = "Standard"
    if scene.world is None:
        scene.world = bpy.data.worlds.new("sky")
    scene.world.use_nodes = True
    scene.world.node_tree.nodes["Background"].inputs["Color"].default_value = (*sky, 1)
    scene.world.node_tree.nodes["Background"].inputs["Strength"].default_value = 0.8

    direction = Vector(camera_dir).normalized()
    orientation = (-direction).to_track_quat("-Z", "Y")
    right, up = orientation @ Vector((1, 0, 0)), orientation @ Vector((0, 1, 0))
    if fit == "boxes":
        points = [o.matrix_world @ Vector(c) for o in shown for c in o.bound_box]
    else:
        points = [o.matrix_world @ vert.co for o in shown for vert in o.data.vertices]
    xs, ys = [p.dot(right) for p in points], [p.dot(up) for p in points]
    depth = max(p.dot(direction) for p in points)
    centre = right * (min(xs) + max(xs)) / 2 + up * (min(ys) + max(ys)) / 2
    extent = max(max(xs) - min(xs), (max(ys) - min(ys)) * size[0] / size[1])
    added = []
    if badge:
        lo = Vector([min(p[i] for p in points) for i in range(3)])
        hi = Vector([max(p[i] for p in points) for i in range(3)])
        for i, (scale, colour) in enumerate(((0.47, badge[0]), (0.53, badge[1]))):
            behind = (hi - lo).length / 2 + 1 + i
            added.append(_plate(f"badge{i}", extent * scale, colour,
                                centre + (((lo + hi) / 2).dot(direction) - behind) * direction, orientation))
        extent *= 1.06
    cam_data = bpy.data.cameras.new("camera")
    cam_data.type = "ORTHO"
    cam_data.ortho_scale = extent * (1 + 2 * margin)
    cam_data.clip_end = 1000
    cam = bpy.data.objects.new("camera", cam_data)
    scene.collection.objects.link(cam)
    cam.location = centre + direction * (depth + 1.0)
    cam.rotation_euler = orientation.to_euler()
    scene.camera = cam
    added.append(cam)
    for name, energy, colour, turn in lights:
        ld = bpy.data.lights.new(name, "SUN")
        ld.energy = energy
        ld.color = colour
        ld.angle = math.radians(8)
        light = bpy.data.objects.new(name, ld)
        light.rotation_euler = turn
        scene.collection.objects.link(light)
        added.append(light)
    with tempfile.TemporaryDirectory() as tmp:
        scene.render.filepath = str(Path(tmp) / "picture.png")
        bpy.ops.render.render(write_still=True)
        if palette:
            atlas_paint.save_picture(np.asarray(Image.open(scene.render.filepath).convert("RGBA")), path)
        else:
            _save_without_metadata(scene.render.filepath, path)
    for obj in added:
        bpy.data.objects.remove(obj)


def _save_without_metadata(rendered_path, path):
    """Write the picture again without the render's date and timings, so a rebuild makes the
    same bytes."""
    rendered = bpy.data.images.load(str(rendered_path))
    width, height = rendered.size
    clean = bpy.data.images.new("clean", width, height, alpha=True)
    clean.pixels.foreach_set(rendered.pixels[:])
    Path(path).parent.mkdir(parents=True, exist_ok=True)
    clean.save_render(str(path), scene=bpy.context.scene)  # with the scene's PNG settings
    bpy.data.images.remove(rendered)
    bpy.data.images.remove(clean)
