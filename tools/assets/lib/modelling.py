"""Low-poly modelling for the world's props and buildings, run inside Blender.

A `Part` gathers boxes, cylinders and other solids into one mesh, giving every face texture
coordinates as it is made: flat faces get a box projection in metres (so a wall's bricks are
the same size on every building), round sides are wrapped. Parts become the nodes of a model,
and `export` writes the model's nodes to a .glb as docs/assets.md asks (no images, tangents,
+Y up). Blender axes: Z up, the model faces -Y, its left is +X.
"""

import json
import math
from pathlib import Path

import bmesh
import bpy
from mathutils import Matrix, Vector

ASSETS = Path(__file__).resolve().parents[3] / "assets"
MODELS = ASSETS / "models"

SMOOTH_ANGLE = math.radians(40)  # edges sharper than this stay hard
WORLD_MATERIALS = json.loads((ASSETS / "materials" / "world.json").read_text())["materials"]


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def material(name):
    """The Blender material of that name; it shows its texture in our own renders, while the
    export carries only the name, which the game looks up in assets/materials."""
    found = bpy.data.materials.get(name)
    if found:
        return found
    if name not in WORLD_MATERIALS:
        raise KeyError(f"no material '{name}' in assets/materials/world.json")
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    shader = mat.node_tree.nodes["Principled BSDF"]
    entry = WORLD_MATERIALS[name]
    base = ASSETS / "textures" / entry["base"]
    image = mat.node_tree.nodes.new("ShaderNodeTexImage")
    image.image = bpy.data.images.load(str(base), check_existing=True)
    mat.node_tree.links.new(image.outputs["Color"], shader.inputs["Base Color"])
    shader.inputs["Roughness"].default_value = entry.get("roughness", 0.8)
    shader.inputs["Specular"].default_value = 0.2
    return mat


class Part:
    """One mesh of a model, built from solids. Every method takes an optional `matrix` that
    places the solid (built around the origin) in the part."""

    def __init__(self):
        self.bm = bmesh.new()
        self.uv = self.bm.loops.layers.uv.new("UVMap")
        self.materials = []

    def _slot(self, name):
        if name not in self.materials:
            self.materials.append(name)
        return self.materials.index(name)

    def _finish(self, faces, mat, matrix, wrap=None, local_uv=False):
        """Place new faces, give them their material and texture coordinates. `wrap` maps a
        face to (u, v) per loop; the rest get a box projection, in the model's frame, or with
        `local_uv` in the solid's own frame before placing (so a tilted roof slab keeps its
        tile rows along its ridge)."""
        slot = self._slot(mat)
        tile = WORLD_MATERIALS[mat]["repeat_metres"]
        wrap = wrap or (lambda f: None)
        if local_uv:
            self._project(faces, tile, wrap)
        bmesh.ops.transform(self.bm, matrix=matrix, verts=list({v for f in faces for v in f.verts}))
        for f in faces:
            f.material_index = slot
            f.smooth = True
            f.normal_update()
        if not local_uv:
            self._project(faces, tile, wrap)
        return faces

    def _project(self, faces, tile, wrap):
        """Texture coordinates from the faces' corners as they stand: along the face's main
        axis, in repeats of `tile` metres, upright on walls and unmirrored seen from outside."""
        for f in faces:
            f.normal_update()
            wrapped = wrap(f)
            if wrapped is not None:
                for loop, uv in zip(f.loops, wrapped):
                    loop[self.uv].uv = uv
                continue
            n = f.normal
            axis = max(range(3), key=lambda i: abs(n[i]))
            for loop in f.loops:
                c = loop.vert.co
                if axis == 2:
                    uv = (c.x, c.y)
                elif axis == 1:
                    uv = (c.x if n.y < 0 else -c.x, c.z)
                else:
                    uv = (c.y if n.x > 0 else -c.y, c.z)
                loop[self.uv].uv = (uv[0] / tile, uv[1] / tile)

    def finish_faces(self, faces, mat):
        """Give faces made directly in `bm` (a terrain grid) their material and texture
        coordinates, as the solids below do."""
        return self._finish(faces, mat, Matrix())

    def box(self, mat, lo, hi, matrix=Matrix(), local_uv=False):
        """An axis-aligned box from corner `lo` to corner `hi`, then placed by `matrix`."""
        lo, hi = Vector(lo), Vector(hi)
        centre, size = (lo + hi) / 2, hi - lo
        made = bmesh.ops.create_cube(self.bm, size=1.0)
        verts = made["verts"]
        bmesh.ops.transform(self.bm, matrix=Matrix.Translation(centre) @ Matrix.Diagonal(size.to_4d()),
                            verts=verts)
        faces = list({f for v in verts for f in v.link_faces})
        return self._finish(faces, mat, matrix, local_uv=local_uv)

    def cylinder(self, mat, radius, height, segments=12, radius_top=None, caps=True,
                 matrix=Matrix(), wrap_repeat=1.0, sharp=False):
        """A cylinder (or cone frustum) standing on the origin along +Z. Sides are wrapped:
        u goes `wrap_repeat` times round, v runs from the base (0) to the top (1)."""
        radius_top = radius if radius_top is None else radius_top
        bottom = [self.bm.verts.new((radius * math.cos(a), radius * math.sin(a), 0.0))
                  for a in (2 * math.pi * i / segments for i in range(segments))]
        top = [self.bm.verts.new((radius_top * math.cos(a), radius_top * math.sin(a), height))
               for a in (2 * math.pi * i / segments for i in range(segments))]
        sides = []
        side_uv = {}
        for i in range(segments):
            j = (i + 1) % segments
            f = self.bm.faces.new((bottom[i], bottom[j], top[j], top[i]))
            u0, u1 = i / segments * wrap_repeat, (i + 1) / segments * wrap_repeat
            side_uv[f] = [(u0, 0.0), (u1, 0.0), (u1, 1.0), (u0, 1.0)]
            sides.append(f)
        faces = list(sides)
        if caps:
            if radius_top > 0:
                faces.append(self.bm.faces.new(top))
            faces.append(self.bm.faces.new(list(reversed(bottom))))
        made = self._finish(faces, mat, matrix, wrap=side_uv.get)
        if sharp:
            for f in sides:
                f.smooth = False
        return made

    def prism(self, mat, outline, length, matrix=Matrix()):
        """A closed solid from a 2-D outline in the XZ plane (counter-clockwise seen from -Y),
        extruded from y = -length/2 to +length/2: gable roofs, ramps, wedges."""
        front = [self.bm.verts.new((x, -length / 2, z)) for x, z in outline]
        back = [self.bm.verts.new((x, length / 2, z)) for x, z in outline]
        faces = [self.bm.faces.new(front), self.bm.faces.new(list(reversed(back)))]
        n = len(outline)
        for i in range(n):
            j = (i + 1) % n
            faces.append(self.bm.faces.new((front[j], front[i], back[i], back[j])))
        bmesh.ops.recalc_face_normals(self.bm, faces=faces)
        return self._finish(faces, mat, matrix)

    def blob(self, mat, radius, subdivisions, rng, roughness, squash=(1, 1, 1), matrix=Matrix()):
        """A lumpy ball: an icosphere pushed in and out by a few seeded waves over its surface,
        plus a little grain per corner (rocks, tree crowns)."""
        waves = []
        for frequency in (1.5, 2.7, 4.3):
            axis = Vector((rng.gauss(0, 1), rng.gauss(0, 1), rng.gauss(0, 1))).normalized()
            waves.append((axis * frequency, rng.uniform(0, 2 * math.pi), 1.5 / frequency))
        made = bmesh.ops.create_icosphere(self.bm, subdivisions=subdivisions, radius=radius)
        for v in made["verts"]:
            d = v.co.normalized()
            swell = sum(a * math.sin(d.dot(k) + phase) for k, phase, a in waves) / 1.5
            bump = 1 + roughness * (swell + 0.6 * (rng.random() - 0.5))
            v.co = Vector((d.x * squash[0], d.y * squash[1], d.z * squash[2])) * radius * bump
        faces = list({f for v in made["verts"] for f in v.link_faces})
        return self._finish(faces, mat, matrix)

    def to_object(self, name, parent=None, location=(0, 0, 0)):
        """The part as a mesh object (a node of the model), its origin at `location` in the
        parent's frame; the geometry keeps its place."""
        mesh = bpy.data.meshes.new(name)
        bmesh.ops.triangulate(self.bm, faces=self.bm.faces, quad_method="BEAUTY", ngon_method="BEAUTY")
        bmesh.ops.translate(self.bm, verts=self.bm.verts, vec=-Vector(location))
        self.bm.to_mesh(mesh)
        self.bm.free()
        for m in self.materials:
            mesh.materials.append(material(m))
        mesh.use_auto_smooth = True
        mesh.auto_smooth_angle = SMOOTH_ANGLE
        obj = bpy.data.objects.new(name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        obj.parent = parent
        obj.location = location
        return obj


def at(x=0.0, y=0.0, z=0.0, rz=0.0, rx=0.0, ry=0.0):
    """A placement: rotate (degrees, about X then Y then Z) then move."""
    return (Matrix.Translation((x, y, z)) @ Matrix.Rotation(math.radians(rz), 4, "Z")
            @ Matrix.Rotation(math.radians(ry), 4, "Y") @ Matrix.Rotation(math.radians(rx), 4, "X"))


def collision_box(name, lo, hi, parent=None):
    """A `col_` node: a box the game collides with and never draws."""
    part = Part()
    part.box("concrete_wall", lo, hi)
    return part.to_object("col_" + name, parent)


def triangle_count(objects):
    count = 0
    for obj in objects:
        if obj.type == "MESH" and not obj.name.startswith("col_"):
            obj.data.calc_loop_triangles()
            count += len(obj.data.loop_triangles)
    return count


def export(name, folder=MODELS):
    """Write every object of the scene to <folder>/<name>.glb and clear the scene for the next
    model. Returns the drawn triangle count."""
    folder.mkdir(parents=True, exist_ok=True)
    objects = list(bpy.context.scene.objects)
    tris = triangle_count(objects)
    bpy.ops.export_scene.gltf(
        filepath=str(folder / f"{name}.glb"), export_format="GLB", export_image_format="NONE",
        export_tangents=True, export_yup=True, export_apply=True, export_animations=False,
        export_cameras=False, export_lights=False, export_extras=False, export_colors=False)
    for obj in objects:
        bpy.data.objects.remove(obj)
    for mesh in list(bpy.data.meshes):
        bpy.data.meshes.remove(mesh)
    print(f"model {name}: {tris} triangles")
    return tris


def bounds(objects):
    """World-space corners (lowest, highest) of the drawn objects."""
    points = [obj.matrix_world @ Vector(c) for obj in objects
              if obj.type == "MESH" and not obj.name.startswith("col_") for c in obj.bound_box]
    lo = Vector((min(p.x for p in points), min(p.y for p in points), min(p.z for p in points)))
    hi = Vector((max(p.x for p in points), max(p.y for p in points), max(p.z for p in points)))
    return lo, hi


def _plate(name, radius, colour, location, rotation):
    """A flat round plate of one unlit colour (linear RGB), facing along `rotation`'s +Z."""
    mesh = bpy.data.meshes.new(name)
    bm = bmesh.new()
    bmesh.ops.create_circle(bm, cap_ends=True, segments=64, radius=radius)
    bm.to_mesh(mesh)
    bm.free()
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    shader = mat.node_tree.nodes["Principled BSDF"]
    shader.inputs["Base Color"].default_value = (0, 0, 0, 1)
    shader.inputs["Specular"].default_value = 0.0
    shader.inputs["Emission"].default_value = (*colour, 1)
    shader.inputs["Emission Strength"].default_value = 1.0
    mesh.materials.append(mat)
    obj = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(obj)
    obj.location = location
    obj.rotation_euler = rotation.to_euler()
    return obj


def studio(objects, size, path, yaw=35.0, pitch=22.0, samples=48, badge=None):
    """Render the objects from the front-left-above against a transparent background, under a
    warm sun and a blue sky, through an orthographic camera framed to fill the picture.
    `badge` (fill and rim colours, linear RGB) puts a round plate behind them, a bold shape
    that still reads at icon sizes."""
    scene = bpy.context.scene
    drawn = [obj for obj in objects if obj.type == "MESH" and not obj.name.startswith("col_")]
    for obj in objects:
        obj.hide_render = obj not in drawn
    lo, hi = bounds(drawn)
    cam_data = bpy.data.cameras.new("camera")
    cam_data.type = "ORTHO"
    cam = bpy.data.objects.new("camera", cam_data)
    scene.collection.objects.link(cam)
    yaw_r, pitch_r = math.radians(yaw), math.radians(pitch)
    direction = Vector((math.sin(yaw_r) * math.cos(pitch_r), -math.cos(yaw_r) * math.cos(pitch_r),
                        math.sin(pitch_r)))
    rotation = (-direction).to_track_quat("-Z", "Y")
    # Frame the corners of every drawn mesh as the camera sees them.
    to_view = rotation.to_matrix().inverted()
    corners = [to_view @ (obj.matrix_world @ Vector(c)) for obj in drawn for c in obj.bound_box]
    xs, ys = [c.x for c in corners], [c.y for c in corners]
    middle = rotation.to_matrix() @ Vector(((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2, 0))
    extent = max(max(xs) - min(xs), max(ys) - min(ys))
    centre_depth = ((lo + hi) / 2).dot(direction)
    added = [cam]
    if badge:
        for i, (scale, colour) in enumerate(((0.47, badge[0]), (0.53, badge[1]))):
            behind = (hi - lo).length / 2 + 1 + i
            added.append(_plate(f"badge{i}", extent * scale, colour,
                                middle + (centre_depth - behind) * direction, rotation))
        extent *= 1.06
    cam_data.ortho_scale = extent * 1.08
    cam_data.clip_end = 1000
    # `middle` lies in the view plane through the world origin; back off along the view.
    cam.location = middle + (centre_depth + (hi - lo).length * 2) * direction
    cam.rotation_euler = rotation.to_euler()
    scene.camera = cam
    sun_data = bpy.data.lights.new("sun", "SUN")
    sun_data.energy = 4.0
    sun_data.color = (1.0, 0.95, 0.85)
    sun_data.angle = math.radians(8)
    sun = bpy.data.objects.new("sun", sun_data)
    sun.rotation_euler = (math.radians(45), 0, math.radians(30))
    scene.collection.objects.link(sun)
    added.append(sun)
    world = bpy.data.worlds.new("sky")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.45, 0.55, 0.7, 1)
    world.node_tree.nodes["Background"].inputs["Strength"].default_value = 0.8
    scene.world = world
    scene.render.engine = "CYCLES"
    scene.cycles.samples = samples
    scene.cycles.use_denoising = False
    scene.render.film_transparent = True
    scene.render.resolution_x = scene.render.resolution_y = size
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGBA"
    scene.render.image_settings.compression = 100
    scene.view_settings.view_transform = "Standard"
    scene.render.filepath = str(path)
    bpy.ops.render.render(write_still=True)
    strip_metadata(path)
    for obj in added:
        bpy.data.objects.remove(obj)


def strip_metadata(path):
    """Write the picture again without the render's date and timings, so a rebuild makes the
    same bytes."""
    rendered = bpy.data.images.load(str(path))
    width, height = rendered.size
    clean = bpy.data.images.new("clean", width, height, alpha=True)
    clean.pixels.foreach_set(rendered.pixels[:])
    clean.save_render(str(path), scene=bpy.context.scene)  # with the scene's PNG settings
    bpy.data.images.remove(rendered)
    bpy.data.images.remove(clean)
