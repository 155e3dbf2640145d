"""Low-poly solids for the world's props and buildings, run inside Blender.

A `Part` gathers boxes, cylinders and other solids into one mesh, giving every face texture
coordinates as it is made: flat faces get a box projection in metres (so a wall's bricks are
the same size on every building), round sides are wrapped. Parts become the nodes of a model;
materials are those of assets/materials/world.json, by name.
"""

import math

import bmesh
from mathutils import Matrix, Vector

import blend

SMOOTH_ANGLE = math.radians(40)  # edges sharper than this stay hard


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
        tile = blend.world_entry(mat)["repeat_metres"]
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
        bmesh.ops.triangulate(self.bm, faces=self.bm.faces, quad_method="BEAUTY", ngon_method="BEAUTY")
        bmesh.ops.translate(self.bm, verts=self.bm.verts, vec=-Vector(location))
        return blend.mesh_object(name, self.bm, [blend.world_material(m) for m in self.materials],
                                 SMOOTH_ANGLE, parent, location)


def at(x=0.0, y=0.0, z=0.0, rz=0.0, rx=0.0, ry=0.0):
    """A placement: rotate (degrees, about X then Y then Z) then move."""
    return (Matrix.Translation((x, y, z)) @ Matrix.Rotation(math.radians(rz), 4, "Z")
            @ Matrix.Rotation(math.radians(ry), 4, "Y") @ Matrix.Rotation(math.radians(rx), 4, "X"))


def collision_box(name, lo, hi, parent=None):
    """A `col_` node: a box the game collides with and never draws."""
    part = Part()
    part.box("concrete_wall", lo, hi)
    return part.to_object("col_" + name, parent)
